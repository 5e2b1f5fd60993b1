/*
 * Shares one loaded category index among callers, deciding under the mutex who checks the version
 * and querying outside it, so that others can take the index they have meanwhile.
 */
#include "category_snapshot.h"

namespace service {

std::shared_ptr<const CategoryIndex>
CategorySnapshot::current(const std::function<std::int64_t()> &readVersion,
                          const std::function<CategoryIndex()> &load)
{
    const Clock::time_point now = Clock::now();
    {
        const std::lock_guard lock(m_mutex);
        if (m_index && (m_checking || now - m_checkedAt < checkInterval))
            return m_index;
        m_checking = true;
    }
    try {
        const std::int64_t version = readVersion();
        bool unchanged = false;
        {
            const std::lock_guard lock(m_mutex);
            unchanged = m_index && version == m_version;
        }
        std::shared_ptr<const CategoryIndex> loaded;
        if (!unchanged)
            loaded = std::make_shared<const CategoryIndex>(load());
        const std::lock_guard lock(m_mutex);
        m_checking = false;
        // The time from before the reads: the interval also covers however long they took.
        m_checkedAt = now;
        if (loaded) {
            m_index = std::move(loaded);
            m_version = version;
        }
        return m_index;
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        m_checking = false;
        // m_checkedAt stays old, so the very next call checks again instead of waiting an
        // interval.
        throw;
    }
}

} // namespace service
