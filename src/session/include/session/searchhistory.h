#pragma once

#include "catalogue/requests.h"

#include <QList>
#include <QString>

namespace session {

// One search the user ran: its text as typed and the field it looked in.
struct PastSearch
{
    QString text;
    catalogue::SearchField field = catalogue::SearchField::Category;

    friend bool operator==(const PastSearch &, const PastSearch &) = default;
};

// The searches the user ran, most recent first, each once, at most `MaxEntries`.
class SearchHistory
{
public:
    static constexpr qsizetype MaxEntries = 20;

    SearchHistory() = default;
    // Takes `entries` as they were kept, most recent first; blank texts and repeats are dropped
    // and the list is cut to MaxEntries, so a file edited by hand cannot break the rules.
    explicit SearchHistory(const QList<PastSearch> &entries);

    // Puts `search` first; the same text and field run before moves up instead of standing
    // twice. A text of spaces only is not a search worth offering again.
    void add(const PastSearch &search);
    void clear() { m_entries.clear(); }
    const QList<PastSearch> &entries() const { return m_entries; }

private:
    QList<PastSearch> m_entries;
};

} // namespace session
