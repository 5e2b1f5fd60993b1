#include "session/searchhistory.h"

namespace session {

SearchHistory::SearchHistory(const QList<PastSearch> &entries)
{
    // Oldest first, so that add() leaves the most recent in front.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry)
        add(*entry);
}

void SearchHistory::add(const PastSearch &search)
{
    if (search.text.trimmed().isEmpty())
        return;
    m_entries.removeIf([&](const PastSearch &entry) { return entry.sameAs(search); });
    m_entries.prepend(search);
    if (m_entries.size() > MaxEntries)
        m_entries.resize(MaxEntries);
}

} // namespace session
