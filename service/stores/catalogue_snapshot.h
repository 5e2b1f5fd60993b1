#pragma once

#include "catalogue_store.h"
#include "search_plan.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace service {

using SteadyClock = std::chrono::steady_clock;
// The time of a store's checks: SteadyClock::now, or a clock a test moves by hand.
using ClockReading = std::function<SteadyClock::time_point()>;

// Every write to a catalogue raises its version by one; a catalogue written anew whole takes
// a version at least this far above the one it replaces, so that a reader tells a changed
// catalogue from another one by the step alone.
inline constexpr std::int64_t newCatalogueVersionStep = std::int64_t{1} << 32;

// How many records of each category (id, count), ascending by id.
using CountsByCategory = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The counts by category of one version that a later version of the same catalogue may carry
// forward: records only come with ids above `lastId`, so while every record of this version
// stands, a later version's counts are these plus those of the records added after `lastId`.
struct CarriedCounts
{
    CountsByCategory records;
    std::int64_t lastId = 0;
    // Counts of searches by their matchKey.
    std::unordered_map<std::string, std::shared_ptr<const CountsByCategory>> matches;
};

// What a store knows of one version of a catalogue besides its records: the categories with
// their counts, the totals of the title searches asked so far, where the pages of the
// listings read deep start, every rank of the titles that match few records, which ranks
// the pages read so far hold, and the pages answered lately. A new version gets a new view,
// so nothing of an older version outlives it. Shared by the requests on all threads.
class CatalogueView final
{
public:
    // `version`: the catalogue's version the categories were read at; `settled`: whether it
    // was still the version after they were read (else they may be of a later one).
    // `rememberedPageRecords`: see StoreLimits. `now` times how long a failed read stands.
    // `earlier`: the counts of an earlier version of the same catalogue, or null.
    CatalogueView(CategoryIndex categories, std::int64_t version, bool settled,
                  std::size_t rememberedPageRecords, ClockReading now,
                  std::shared_ptr<const CarriedCounts> earlier = nullptr);

    // A count stopped at the time limit fails alike for the requests that want it within this
    // time after, rather than each of them take the time limit again over what just took it
    // whole: requests that arrive a moment after the failure wanted it as much as those that
    // waited for it. Other failures (a lost connection, say) are tried again at once.
    static constexpr SteadyClock::duration failureStands = std::chrono::milliseconds(200);

    const CategoryIndex &categories() const { return m_categories; }
    std::int64_t version() const { return m_version; }

    // The total of a title search for `foldedTitle`: counted by `count` the first time, then
    // remembered; requests that want it while it is counted wait for that count. Counting a
    // common text means visiting every title that holds it; the answer cannot change within
    // one version. Throws what `count` throws, to the requests that waited for it as well (and,
    // for the time limit, to those that want it within failureStands); the next request after
    // that tries again.
    std::int64_t titleTotal(const std::string &foldedTitle,
                            const std::function<std::int64_t()> &count) const;

    // Where each page of a listing starts: the rank of its first record, for every page, so
    // that a page far from the start is found by seeking to that rank in an index rather than
    // by skipping the records before it; or any other ranks of a listing kept by the name
    // `listing` (the listing and the page size, and the page when they are a page's ranks);
    // `build` reads the ranks the first time (one pass over the listing in the database),
    // after which they are remembered for as long as this version is current; requests that
    // want them while they are read wait for them. Throws what `build` throws, as titleTotal
    // does.
    std::shared_ptr<const std::vector<std::int64_t>>
    pageStarts(const std::string &listing,
               const std::function<std::vector<std::int64_t>()> &build) const;

    // How many records of each category a Filtered plan matches, named by `matchKey`: counted
    // by `count` the first time, then remembered like a title's total, and failing like it.
    // Counts that are `exact` for this version (no write came while they were counted) may be
    // carried forward to the next version (countsToCarry).
    struct Counted
    {
        CountsByCategory counts;
        bool exact = false;
    };
    std::shared_ptr<const CountsByCategory>
    matchesByCategory(const std::string &matchKey, const std::function<Counted()> &count) const;

    // The counts of `matchKey` in an earlier version, and the last id of that version, when
    // every record of that version is still in this one: then this version's counts are those
    // plus the counts of the records added after that id. `countAdded(lastId)` counts every
    // record added after `lastId` by category, to find whether any was removed (once per
    // version; a count of records that does not add up says so, and the search is counted
    // whole). Null when there is nothing to carry. Throws what `countAdded` throws.
    struct Carried
    {
        std::shared_ptr<const CountsByCategory> counts;
        std::int64_t lastId = 0;
    };
    std::optional<Carried>
    carried(const std::string &matchKey,
            const std::function<CountsByCategory(std::int64_t)> &countAdded) const;

    // What the next version of the catalogue may carry forward of this one's counts: the exact
    // ones, or what this one was given when it counted none itself. Null when this version's
    // categories are not known to be its own.
    std::shared_ptr<const CarriedCounts> countsToCarry() const;

    // A categories answer made before for the search named `key`, or null; kept like pages
    // (none when no page records are), at most maxRemembered of them.
    std::shared_ptr<const CategoriesPage> rememberedCategories(const std::string &key) const;
    void rememberCategories(const std::string &key,
                            std::shared_ptr<const CategoriesPage> answer) const;

    // A page answered before under `key` (the listing, the page size and the page), or null.
    std::shared_ptr<const ResultPage> rememberedPage(const std::string &key) const;
    void rememberPage(const std::string &key, std::shared_ptr<const ResultPage> page) const;

private:
    // One read under way, for the requests that wait for it.
    struct Reading
    {
        bool done = false;
        std::exception_ptr failure;
    };

    // Reads what is kept under `key` once: `find` looks for it and `keep` keeps it, both under
    // the lock; `read` reads it without. Requests that want it while one reads it wait for
    // that read rather than read it too, and fail with it when it fails; with `timeLimitStands`
    // so do those that want it within failureStands after it was stopped at the time limit.
    // Keys name what they are of, so that a title's total and a listing's ranks never share
    // one.
    template <typename Value>
    Value readOnce(const std::string &key, const std::function<std::optional<Value>()> &find,
                   const std::function<Value()> &read,
                   const std::function<void(const Value &)> &keep, bool timeLimitStands) const;

    // Bound the memory a stream of distinct searches can take: 4096 totals, and page starts
    // of 32 MiB (4 Mi ranks; the whole of a 10-million-record catalogue takes 0.5 Mi at 20
    // records a page).
    static constexpr std::size_t maxRemembered = 4096;
    static constexpr std::size_t maxRememberedStarts = 4 * 1024 * 1024;

    CategoryIndex m_categories;
    const std::int64_t m_version;
    const bool m_settled;
    const std::shared_ptr<const CarriedCounts> m_earlier;
    // Whether every record of the earlier version stands in this one, once found.
    mutable std::optional<bool> m_earlierStands;
    const std::size_t m_maxRememberedPageRecords;
    mutable std::mutex m_mutex;
    mutable std::unordered_map<std::string, std::int64_t> m_titleTotals;
    mutable std::unordered_map<std::string, std::shared_ptr<const std::vector<std::int64_t>>>
        m_pageStarts;
    mutable std::size_t m_startsRemembered = 0;
    mutable std::unordered_map<std::string,
                               std::pair<std::shared_ptr<const CountsByCategory>, bool>>
        m_matchesByCategory;
    mutable std::unordered_map<std::string, std::shared_ptr<Reading>> m_reading;
    const ClockReading m_now;
    // Each count stopped at the time limit lately: why, and until when that answers for it.
    mutable std::unordered_map<std::string, std::pair<std::exception_ptr, SteadyClock::time_point>>
        m_failed;
    mutable std::condition_variable m_readDone;
    mutable std::unordered_map<std::string, std::shared_ptr<const ResultPage>> m_pages;
    mutable std::size_t m_pageRecordsRemembered = 0;
    mutable std::unordered_map<std::string, std::shared_ptr<const CategoriesPage>>
        m_categoriesAnswers;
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
    using Clock = SteadyClock;
    static constexpr Clock::duration checkInterval = std::chrono::milliseconds(200);

    // `rememberedPageRecords`: see StoreLimits; for each view. `now` is the time the checks go
    // by (StoreLimits::now).
    CatalogueSnapshot(std::size_t rememberedPageRecords, ClockReading now)
        : m_rememberedPageRecords(rememberedPageRecords)
        , m_now(std::move(now))
    {
    }

    // `readVersion` and `load` run on the calling thread with the caller's connection and
    // may throw; a failed check is tried again by the next call. A new view of the same
    // catalogue is given what the one before may carry forward of its counts.
    std::shared_ptr<const CatalogueView> current(const std::function<std::int64_t()> &readVersion,
                                                 const std::function<CategoryIndex()> &load);

    // The view, when its version was read back from the database less than `checkInterval`
    // ago; null when it was not, or while that check is under way. What is answered from it
    // is as fresh as what current() gives, and a database that stops answering shows within
    // the same interval.
    std::shared_ptr<const CatalogueView> confirmed();

private:
    const std::size_t m_rememberedPageRecords;
    const ClockReading m_now;
    std::mutex m_mutex;
    std::shared_ptr<const CatalogueView> m_view;
    std::int64_t m_version = 0;
    Clock::time_point m_checkedAt;
    // One caller checks at a time; the others go on with the view they have.
    bool m_checking = false;
};

} // namespace service
