#pragma once

#include "search_plan.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace service {

// The category index of the catalogue as it is now, for a store whose catalogue may change
// under it (imports, deletions, a new catalogue). Every write to a catalogue raises its
// version number; current() reads that number at most once per `checkInterval` and loads
// the categories again when it has moved. Requests in between share the index they have,
// so a change shows within one interval plus one request, without a query per request and
// without a channel from the writer: it works the same over a read-only replica.
class CategorySnapshot final
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration checkInterval = std::chrono::milliseconds(200);

    // `readVersion` and `load` run on the calling thread with the caller's connection and
    // may throw; a failed check is tried again by the next call.
    std::shared_ptr<const CategoryIndex> current(const std::function<std::int64_t()> &readVersion,
                                                 const std::function<CategoryIndex()> &load);

private:
    std::mutex m_mutex;
    std::shared_ptr<const CategoryIndex> m_index;
    std::int64_t m_version = 0;
    Clock::time_point m_checkedAt;
    // One caller checks at a time; the others go on with the index they have.
    bool m_checking = false;
};

} // namespace service
