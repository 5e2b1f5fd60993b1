#pragma once

#include "search_plan.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace service {

// What a store knows of one version of a catalogue besides its records: the categories with
// their counts, and the totals of the title searches asked so far. A new version gets a new
// view, so nothing of an older version outlives it. Shared by the requests on all threads.
class CatalogueView final
{
public:
    explicit CatalogueView(CategoryIndex categories);

    const CategoryIndex &categories() const { return m_categories; }

    // The total of a title search for `foldedTitle`: counted by `count` the first time, then
    // remembered. Counting a common text means visiting every title that holds it; the
    // answer cannot change within one version.
    std::int64_t titleTotal(const std::string &foldedTitle,
                            const std::function<std::int64_t()> &count) const;

private:
    // Bounds the memory a stream of distinct searches can take.
    static constexpr std::size_t maxRemembered = 4096;

    CategoryIndex m_categories;
    mutable std::mutex m_mutex;
    mutable std::unordered_map<std::string, std::int64_t> m_titleTotals;
};

// The view of the catalogue as it is now, for a store whose catalogue may change under it
// (imports, deletions, a new catalogue). Every write to a catalogue raises its version
// number; current() reads that number at most once per `checkInterval` and loads the
// categories again when it has moved. Requests in between share the view they have, so a
// change shows within one interval plus one request, without a query per request and
// without a channel from the writer: it works the same over a read-only replica.
class CatalogueSnapshot final
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration checkInterval = std::chrono::milliseconds(200);

    // `readVersion` and `load` run on the calling thread with the caller's connection and
    // may throw; a failed check is tried again by the next call.
    std::shared_ptr<const CatalogueView> current(const std::function<std::int64_t()> &readVersion,
                                                 const std::function<CategoryIndex()> &load);

private:
    std::mutex m_mutex;
    std::shared_ptr<const CatalogueView> m_view;
    std::int64_t m_version = 0;
    Clock::time_point m_checkedAt;
    // One caller checks at a time; the others go on with the view they have.
    bool m_checking = false;
};

} // namespace service
