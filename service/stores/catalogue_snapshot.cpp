/*
 * Keeps what is costly to read or count about one catalogue version, and swaps it as a whole when
 * the version moves. CatalogueSnapshot hands out a shared CatalogueView; a request that still
 * holds an older view keeps it alive until done. Totals, page starts and counts by category pass
 * through readOnce, which works outside the view's mutex and lets one request read for the others
 * with the same key. Pages and categories answers are looked up and stored by the caller instead,
 * so two requests may make the same one. On a small version step, countsToCarry feeds the new
 * view, whose carried() tests whether those counts still hold.
 */
#include "catalogue_snapshot.h"

#include <algorithm>
#include <map>

namespace service {

CatalogueView::CatalogueView(CategoryIndex categories, std::int64_t version, bool settled,
                             std::size_t rememberedPageRecords, ClockReading now,
                             std::shared_ptr<const CarriedCounts> earlier)
    : m_categories(std::move(categories))
    , m_version(version)
    , m_settled(settled)
    , m_earlier(std::move(earlier))
    , m_maxRememberedPageRecords(rememberedPageRecords)
    , m_now(std::move(now))
{
}

// The order of the tests matters: a kept value wins, then a failure that still stands, then a read
// under way. The lock is held from the last of these tests until the key is registered, so two
// requests cannot both start reading it.
template <typename Value>
Value CatalogueView::readOnce(const std::string &key,
                              const std::function<std::optional<Value>()> &find,
                              const std::function<Value()> &read,
                              const std::function<void(const Value &)> &keep,
                              bool timeLimitStands) const
{
    // Shared, because waiters still look at `done` and `failure` after the reader has taken the
    // entry out of m_reading.
    const auto reading = std::make_shared<Reading>();
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // A waiter comes back here once woken. Should the value have been cleared again in
            // between, it goes on through the loop and may become the reader itself.
            if (std::optional<Value> found = find())
                return *std::move(found);
            if (const auto failed = m_failed.find(key); failed != m_failed.end()) {
                if (m_now() < failed->second.second)
                    std::rethrow_exception(failed->second.first);
                m_failed.erase(failed);
            }
            const auto inFlight = m_reading.find(key);
            if (inFlight == m_reading.end())
                break;
            // Its failure is this request's too: reading again after it would take another
            // time limit, past this request's own.
            const std::shared_ptr<const Reading> other = inFlight->second;
            m_readDone.wait(lock, [&other] { return other->done; });
            if (other->failure)
                std::rethrow_exception(other->failure);
        }
        m_reading.emplace(key, reading);
    }
    std::optional<Value> value;
    try {
        value = read();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        bool stands = false;
        if (timeLimitStands) {
            // An exception_ptr can only be inspected by rethrowing it. The inner catch-all leaves
            // `stands` false for other kinds of failure, and the `throw` at the end still passes
            // on the original exception.
            try {
                std::rethrow_exception(failure);
            } catch (const StoreError &error) {
                stands = error.kind() == StoreError::Kind::TimeLimit;
            } catch (...) {
            }
        }
        {
            const std::lock_guard lock(m_mutex);
            reading->failure = failure;
            reading->done = true;
            m_reading.erase(key);
            if (stands) {
                if (m_failed.size() >= maxRemembered)
                    m_failed.clear();
                // Timed from the failure, not from the start of the read: a count stopped at 5000
                // ms answers with its failure until 5200 ms.
                m_failed.insert_or_assign(key, std::pair(failure, m_now() + failureStands));
            }
        }
        m_readDone.notify_all();
        throw;
    }
    {
        const std::lock_guard lock(m_mutex);
        // Ending the read and keeping its value under one lock means that another request finds
        // either the read or the value, not a gap in which it would read again.
        reading->done = true;
        m_reading.erase(key);
        keep(*value);
    }
    m_readDone.notify_all();
    return *std::move(value);
}

// The prefix keeps this key apart in m_reading and m_failed, which all kinds of read share;
// m_titleTotals holds totals alone and goes by the bare text.
std::int64_t CatalogueView::titleTotal(const std::string &foldedTitle,
                                       const std::function<std::int64_t()> &count) const
{
    return readOnce<std::int64_t>(
        "total " + foldedTitle,
        [&]() -> std::optional<std::int64_t> {
            const auto found = m_titleTotals.find(foldedTitle);
            return found != m_titleTotals.end() ? std::optional(found->second) : std::nullopt;
        },
        count,
        [&](const std::int64_t &total) {
            // With 4096 totals held, the next new title empties the map and is then the only one
            // in it.
            if (m_titleTotals.size() >= maxRemembered)
                m_titleTotals.clear();
            m_titleTotals.emplace(foldedTitle, total);
        },
        true);
}

std::shared_ptr<const std::vector<std::int64_t>>
CatalogueView::pageStarts(const std::string &listing,
                          const std::function<std::vector<std::int64_t>()> &build) const
{
    using Starts = std::shared_ptr<const std::vector<std::int64_t>>;
    return readOnce<Starts>(
        listing,
        [&]() -> std::optional<Starts> {
            const auto found = m_pageStarts.find(listing);
            return found != m_pageStarts.end() ? std::optional(found->second) : std::nullopt;
        },
        [&] { return std::make_shared<const std::vector<std::int64_t>>(build()); },
        [&](const Starts &starts) {
            // Bounded by ranks, not by listings: with 4,194,000 held, 500 more would pass
            // 4,194,304, so all are dropped and the sum restarts at 500. Requests already given a
            // list keep it through their shared pointer.
            if (m_startsRemembered + starts->size() > maxRememberedStarts) {
                m_pageStarts.clear();
                m_startsRemembered = 0;
            }
            // Counted only when inserted, so that the sum matches what the map holds.
            if (m_pageStarts.emplace(listing, starts).second)
                m_startsRemembered += starts->size();
        },
        false);
}

std::shared_ptr<const CountsByCategory>
CatalogueView::matchesByCategory(const std::string &matchKey,
                                 const std::function<Counted()> &count) const
{
    using Kept = std::pair<std::shared_ptr<const CountsByCategory>, bool>;
    // The exact flag is kept beside the counts for countsToCarry; callers receive only the counts.
    return readOnce<Kept>(
               "by category " + matchKey,
               [&]() -> std::optional<Kept> {
                   const auto found = m_matchesByCategory.find(matchKey);
                   return found != m_matchesByCategory.end() ? std::optional(found->second)
                                                             : std::nullopt;
               },
               [&] {
                   Counted counted = count();
                   return Kept(std::make_shared<const CountsByCategory>(std::move(counted.counts)),
                               counted.exact);
               },
               [&](const Kept &kept) {
                   if (m_matchesByCategory.size() >= maxRemembered)
                       m_matchesByCategory.clear();
                   m_matchesByCategory.emplace(matchKey, kept);
               },
               true)
        .first;
}

// The lookups come first, so countAdded runs only for a search that has counts to carry. Its
// verdict concerns the whole version, hence the constant key: whichever search asks first settles
// it for the others, also when the answer is no.
std::optional<CatalogueView::Carried>
CatalogueView::carried(const std::string &matchKey,
                       const std::function<CountsByCategory(std::int64_t)> &countAdded) const
{
    if (!m_earlier)
        return std::nullopt;
    const auto before = m_earlier->matches.find(matchKey);
    if (before == m_earlier->matches.end())
        return std::nullopt;
    const bool stands = readOnce<bool>(
        "earlier records stand", [&] { return m_earlierStands; },
        [&] {
            // Records of this version with ids up to the earlier last id, by category: they
            // are the earlier version's records less the ones removed since, so they add up
            // to the earlier counts exactly when none was removed.
            std::map<std::int64_t, std::int64_t> missing;
            for (const auto &[category, records] : m_earlier->records)
                missing[category] += records;
            for (const auto &[category, records] : countAdded(m_earlier->lastId))
                missing[category] += records;
            // Say category 1 had 10 records, 3 were added and it now has 13: 10 + 3 - 13 = 0. Had
            // one been removed as well, it would have 12 and leave 1. A category that is gone from
            // the index keeps its earlier count and so fails too.
            for (const CategoryCount &category : m_categories.all())
                missing[category.id] -= category.recordCount;
            // Tested per category rather than as one sum, where a surplus in one could hide a loss
            // in another.
            return std::all_of(missing.begin(), missing.end(),
                               [](const auto &category) { return category.second == 0; });
        },
        [&](const bool &found) { m_earlierStands = found; }, true);
    if (!stands)
        return std::nullopt;
    return Carried{before->second, m_earlier->lastId};
}

// Carries either this version's own counts or the earlier ones, never a mix, because one `records`
// and one `lastId` must describe all the matches.
std::shared_ptr<const CarriedCounts> CatalogueView::countsToCarry() const
{
    if (!m_settled)
        return nullptr;
    auto carried = std::make_shared<CarriedCounts>();
    {
        const std::lock_guard lock(m_mutex);
        for (const auto &[key, kept] : m_matchesByCategory) {
            if (kept.second)
                carried->matches.emplace(key, kept.first);
        }
    }
    // If version 7 made counts and version 8 made none, version 9 receives those of 7 with the
    // records and last id of 7, and tests itself against them.
    if (carried->matches.empty())
        return m_earlier;
    for (const CategoryCount &category : m_categories.all())
        carried->records.emplace_back(category.id, category.recordCount);
    carried->lastId = m_categories.lastId();
    return carried;
}

std::shared_ptr<const CategoriesPage>
CatalogueView::rememberedCategories(const std::string &key) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_categoriesAnswers.find(key);
    return found != m_categoriesAnswers.end() ? found->second : nullptr;
}

void CatalogueView::rememberCategories(const std::string &key,
                                       std::shared_ptr<const CategoriesPage> answer) const
{
    if (m_maxRememberedPageRecords == 0)
        return;
    const std::lock_guard lock(m_mutex);
    if (m_categoriesAnswers.size() >= maxRemembered)
        m_categoriesAnswers.clear();
    // When two requests made the same answer at once, the first one stored stays.
    m_categoriesAnswers.emplace(key, std::move(answer));
}

std::shared_ptr<const ResultPage> CatalogueView::rememberedPage(const std::string &key) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_pages.find(key);
    return found != m_pages.end() ? found->second : nullptr;
}

void CatalogueView::rememberPage(const std::string &key,
                                 std::shared_ptr<const ResultPage> page) const
{
    // An empty page (past the last one, or of a search that matches nothing) counts as one
    // record, so that pages asked for past the end cannot grow the memory without bound.
    const std::size_t weight = std::max<std::size_t>(1, page->records.size());
    // Must come before the clearing below, or a page too large to keep would empty the memory for
    // nothing. With a limit of 0 every page leaves here, as the weight is at least 1.
    if (weight > m_maxRememberedPageRecords)
        return;
    const std::lock_guard lock(m_mutex);
    // Forgetting them all is crude, but the pages asked for most are back after one read
    // each, and a crawl through distinct pages costs nothing more than it did.
    if (m_pageRecordsRemembered + weight > m_maxRememberedPageRecords) {
        m_pages.clear();
        m_pageRecordsRemembered = 0;
    }
    if (m_pages.emplace(key, std::move(page)).second)
        m_pageRecordsRemembered += weight;
}

// Needs no connection, since it only looks at the last check. Unlike current(), it gives no view
// while a check is under way.
std::shared_ptr<const CatalogueView> CatalogueSnapshot::confirmed()
{
    const std::lock_guard lock(m_mutex);
    if (m_view && !m_checking && m_now() - m_checkedAt < checkInterval)
        return m_view;
    return nullptr;
}

std::shared_ptr<const CatalogueView>
CatalogueSnapshot::current(const std::function<std::int64_t()> &readVersion,
                           const std::function<CategoryIndex()> &load)
{
    // Taken before the version is read, so that a view's age counts from the start of its check:
    // after reads of 50 ms, the next check is due in 150 ms.
    const Clock::time_point now = m_now();
    {
        const std::lock_guard lock(m_mutex);
        if (m_view && (m_checking || now - m_checkedAt < checkInterval))
            return m_view;
        m_checking = true;
    }
    try {
        const std::int64_t version = readVersion();
        bool unchanged = false;
        {
            const std::lock_guard lock(m_mutex);
            unchanged = m_view && version == m_version;
        }
        std::shared_ptr<const CatalogueView> loaded;
        if (!unchanged) {
            CategoryIndex categories = load();
            // A write between the two reads may be in the categories already.
            const bool settled = readVersion() == version;
            std::shared_ptr<const CarriedCounts> earlier;
            {
                const std::lock_guard lock(m_mutex);
                // A step from 7 to 9 carries counts; a lower version, or one 2^32 or more above,
                // counts as another catalogue. countsToCarry locks the view's mutex inside this
                // one, so view code must not call back into the snapshot.
                if (m_view && settled && version > m_version &&
                    version - m_version < newCatalogueVersionStep)
                    earlier = m_view->countsToCarry();
            }
            loaded = std::make_shared<const CatalogueView>(std::move(categories), version, settled,
                                                           m_rememberedPageRecords, m_now,
                                                           std::move(earlier));
        }
        const std::lock_guard lock(m_mutex);
        m_checking = false;
        m_checkedAt = now;
        // Before the first view, several requests may load one at once: the first of a version
        // stays, so that they all share its counts and reads rather than each make its own.
        if (loaded && !(m_view && m_version == version)) {
            m_view = std::move(loaded);
            m_version = version;
        }
        return m_view;
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        // The view and m_checkedAt stay untouched. This caller gets the exception even when an
        // older view is held, and the next call checks again.
        m_checking = false;
        throw;
    }
}

} // namespace service
