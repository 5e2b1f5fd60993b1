#pragma once

#include "catalogue/requests.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace session {

// One search the user ran: its text as typed, the field it looked in and the category scope it
// stayed within (empty: the whole catalogue).
struct PastSearch
{
    PastSearch() = default;
    PastSearch(QString text, catalogue::SearchField field, QString scope = {})
        : text(std::move(text))
        , field(field)
        , scope(std::move(scope))
    {
    }

    QString text;
    catalogue::SearchField field = catalogue::SearchField::Category;
    QString scope;

    // The same search whatever the case of its letters, which the service does not tell apart.
    bool sameAs(const PastSearch &other) const
    {
        return field == other.field && text.compare(other.text, Qt::CaseInsensitive) == 0 &&
               scope.compare(other.scope, Qt::CaseInsensitive) == 0;
    }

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

    // Puts `search` first; the same search run before (see PastSearch::sameAs) gives way to it
    // instead of standing twice. A text of spaces only is not a search worth offering again.
    void add(const PastSearch &search);
    void clear() { m_entries.clear(); }
    const QList<PastSearch> &entries() const { return m_entries; }

private:
    QList<PastSearch> m_entries;
};

} // namespace session

Q_DECLARE_METATYPE(session::PastSearch)
