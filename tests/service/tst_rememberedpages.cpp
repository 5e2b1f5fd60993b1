// Pages answered once are answered again without a connection, but only while the catalogue's
// version is known to be current: a new version is read afresh, and a database that stops
// answering shows within one check interval even for the pages remembered; and a title's
// total is counted once, the searches that want it meanwhile waiting for that count. The
// store here is scripted, so what the search path asks of it is counted exactly, and its
// clock is moved by hand.

#include "catalogue_snapshot.h"
#include "manual_clock.h"
#include "searching_store.h"

#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <future>

using service::CatalogueRecord;
using service::CatalogueSnapshot;
using service::StoreError;
using servicetest::ManualClock;

namespace {

// What the scripted database holds, and what it has been asked.
struct Database
{
    std::int64_t version = 1;
    // Records of the one category, none added since the first version.
    std::int64_t records = 3;
    std::string title = "first";
    bool reachable = true;
    std::atomic<int> leases = 0;
    std::atomic<int> pageReads = 0;
    std::atomic<int> titleCounts = 0;
    std::atomic<int> categoryCounts = 0;
    ManualClock clock;
    // Each title count waits for it, then fails when told to.
    std::shared_future<void> countMayEnd;
    bool countFails = false;
};

class ScriptedReads final : public service::CatalogueReads
{
public:
    explicit ScriptedReads(Database &database)
        : m_database(database)
    {
    }

    std::int64_t version() override { return m_database.version; }
    service::CategoryIndex categories() override
    {
        return service::CategoryIndex({{1, "源码", m_database.records}}, 3);
    }
    std::int64_t countTitle(const service::SearchPlan &) override
    {
        ++m_database.titleCounts;
        if (m_database.countMayEnd.valid())
            m_database.countMayEnd.wait();
        if (m_database.countFails)
            throw StoreError("count stopped at the time limit", StoreError::Kind::TimeLimit);
        return 0;
    }
    service::CountsByCategory countByCategory(const service::SearchPlan &plan) override
    {
        // Nothing was added after the last id.
        if (plan.addedAfter)
            return {};
        ++m_database.categoryCounts;
        return {{1, 2}};
    }
    std::vector<std::int64_t> listingRanks(const service::SearchPlan &, std::int64_t) override
    {
        return {};
    }
    std::vector<std::int64_t> walkRanks(const service::SearchPlan &,
                                        const service::PageRead &) override
    {
        throw StoreError("no listing here is common enough to be walked");
    }
    std::vector<CatalogueRecord> readPage(const service::SearchPlan &,
                                          const service::PageRead &) override
    {
        ++m_database.pageReads;
        CatalogueRecord record;
        record.id = m_database.version;
        record.category = "源码";
        record.title = m_database.title;
        record.updateTime = "2024-01-01 00:00:00";
        return {record};
    }
    std::vector<CatalogueRecord> readRanks(std::span<const std::int64_t>) override
    {
        throw StoreError("a page of the whole catalogue is read straight from the index");
    }
    bool readsOrderedListingsDirectly() const override { return true; }
    void failed(const StoreError *) override {}

private:
    Database &m_database;
};

class ScriptedStore final : public service::SearchingStore
{
public:
    explicit ScriptedStore(Database &database, service::StoreLimits limits = {})
        : SearchingStore(onClock(std::move(limits), database.clock))
        , m_database(database)
    {
    }

protected:
    static service::StoreLimits onClock(service::StoreLimits limits, const ManualClock &clock)
    {
        limits.now = clock.reading();
        return limits;
    }

    std::unique_ptr<service::CatalogueReads> lease() const override
    {
        ++m_database.leases;
        if (!m_database.reachable)
            throw StoreError("database gone", StoreError::Kind::Unreachable);
        return std::make_unique<ScriptedReads>(m_database);
    }

private:
    Database &m_database;
};

service::SearchQuery startPage()
{
    service::SearchQuery query;
    query.page = 1;
    return query;
}

std::string firstTitle(const service::ResultPage &page)
{
    return page.records.empty() ? std::string() : page.records.front().title;
}

void outwaitTheCheck(Database &database)
{
    database.clock.advance(CatalogueSnapshot::checkInterval);
}

service::SearchQuery commonTitle(std::int64_t page)
{
    service::SearchQuery query;
    query.page = page;
    query.text = "common";
    query.field = service::SearchField::Title;
    return query;
}

// The total a title search answered, or how it failed.
std::string searchTotal(const ScriptedStore &store, std::int64_t page)
{
    try {
        return "total " + std::to_string(store.search(commonTitle(page), 20)->total);
    } catch (const StoreError &error) {
        return std::string(error.kind() == StoreError::Kind::TimeLimit ? "time limit"
                                                                       : "other failure");
    }
}

} // namespace

class TestRememberedPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageIsAnsweredAgainUntilTheVersionMoves();
    void outageShowsWithinOneCheckInterval();
    void noRecordsRememberedReadsEveryPage();
    void pagesPastTheEndCountTowardsTheBound();
    void titleIsCountedOnceWhileOthersWait_data();
    void titleIsCountedOnceWhileOthersWait();
    void matchesByCategoryAreCountedOncePerVersion();
};

void TestRememberedPages::pageIsAnsweredAgainUntilTheVersionMoves()
{
    Database database;
    const ScriptedStore store(database);
    QCOMPARE(firstTitle(*store.search(startPage(), 20)), std::string("first"));
    QCOMPARE(firstTitle(*store.search(startPage(), 20)), std::string("first"));
    QCOMPARE(database.leases, 1);
    QCOMPARE(database.pageReads, 1);

    // Same version, checked again: the page is still the one remembered.
    outwaitTheCheck(database);
    QCOMPARE(firstTitle(*store.search(startPage(), 20)), std::string("first"));
    QCOMPARE(database.pageReads, 1);

    database.version = 2;
    database.title = "second";
    outwaitTheCheck(database);
    QCOMPARE(firstTitle(*store.search(startPage(), 20)), std::string("second"));
    QCOMPARE(database.pageReads, 2);
    // Another page of the same listing is a page of its own.
    service::SearchQuery later = startPage();
    later.page = 2;
    QCOMPARE(store.search(later, 1)->records.size(), std::size_t(1));
    QCOMPARE(database.pageReads, 3);
}

void TestRememberedPages::outageShowsWithinOneCheckInterval()
{
    Database database;
    const ScriptedStore store(database);
    QCOMPARE(firstTitle(*store.search(startPage(), 20)), std::string("first"));
    database.reachable = false;
    outwaitTheCheck(database);
    for (int i = 0; i < 2; ++i) {
        try {
            store.search(startPage(), 20);
            QFAIL("a remembered page was answered with the database gone");
        } catch (const StoreError &error) {
            QCOMPARE(error.kind(), StoreError::Kind::Unreachable);
        }
    }
    database.reachable = true;
    QCOMPARE(firstTitle(*store.search(startPage(), 20)), std::string("first"));
}

void TestRememberedPages::noRecordsRememberedReadsEveryPage()
{
    Database database;
    service::StoreLimits limits;
    limits.rememberedPageRecords = 0;
    const ScriptedStore store(database, limits);
    store.search(startPage(), 20);
    store.search(startPage(), 20);
    QCOMPARE(database.pageReads, 2);
}

// Pages past the last one hold no records but are remembered all the same: each counts as
// one, so that asking for page after page past the end cannot grow the memory unbounded.
void TestRememberedPages::pagesPastTheEndCountTowardsTheBound()
{
    Database database;
    service::StoreLimits limits;
    limits.rememberedPageRecords = 2;
    const ScriptedStore store(database, limits);
    const auto pastTheEnd = [&store](std::int64_t page) {
        service::SearchQuery query = startPage();
        query.page = page;
        return store.search(query, 20)->records.size();
    };
    QCOMPARE(pastTheEnd(100), std::size_t(0));
    QCOMPARE(pastTheEnd(101), std::size_t(0));
    QCOMPARE(pastTheEnd(100), std::size_t(0));
    QCOMPARE(database.leases, 2);
    // A third does not fit beside them: they are forgotten to make room.
    QCOMPARE(pastTheEnd(102), std::size_t(0));
    QCOMPARE(pastTheEnd(100), std::size_t(0));
    QCOMPARE(database.leases, 4);
}

void TestRememberedPages::titleIsCountedOnceWhileOthersWait_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("counted") << false;
    // Counting again after it would take a time limit more, past the waiting searches' own.
    QTest::newRow("stopped at the time limit") << true;
}

// A common title takes long to count: the searches that ask for it meanwhile wait for that
// count, as after each import, rather than each count it again; and fail with it, as do those
// that ask a moment after it failed, whether or not they came in time to wait. The clock
// stands still here, so every search asks within that moment.
void TestRememberedPages::titleIsCountedOnceWhileOthersWait()
{
    QFETCH(bool, fails);
    Database database;
    database.countFails = fails;
    std::promise<void> endCount;
    database.countMayEnd = endCount.get_future().share();
    const ScriptedStore store(database);
    std::vector<std::future<std::string>> searches;
    for (int page = 1; page <= 3; ++page)
        searches.push_back(
            std::async(std::launch::async, [&store, page] { return searchTotal(store, page); }));
    // Whatever fails below, the counts end before the searches are waited for.
    auto release = qScopeGuard([&endCount] { endCount.set_value(); });
    QTRY_COMPARE(database.titleCounts.load(), 1);
    release.dismiss();
    endCount.set_value();
    const std::string expected = fails ? "time limit" : "total 0";
    for (std::future<std::string> &search : searches)
        QCOMPARE(search.get(), expected);
    QCOMPARE(searchTotal(store, 4), expected);
    QCOMPARE(database.titleCounts.load(), 1);

    // Past that moment a failed count is tried again; a total counted stands for the version.
    database.clock.advance(service::CatalogueView::failureStands);
    database.countFails = false;
    QCOMPARE(searchTotal(store, 5), std::string("total 0"));
    QCOMPARE(database.titleCounts.load(), fails ? 2 : 1);
}

// The categories answer of a search and the search's own total come from one count by
// category, made once and carried to the next catalogue version while no record went.
void TestRememberedPages::matchesByCategoryAreCountedOncePerVersion()
{
    Database database;
    const ScriptedStore store(database);
    service::SearchQuery query;
    query.text = "common";
    query.field = service::SearchField::All;
    const service::CategoriesAnswer expected{3, 2, {{"源码", 3, 2}}};
    QCOMPARE(store.categories(query)->answer, expected);
    QCOMPARE(store.categories(query)->answer, expected);
    // Past its last page, so that only the total is read.
    query.page = 5;
    QCOMPARE(store.search(query, 20)->total, std::int64_t{2});
    QCOMPARE(database.categoryCounts.load(), 1);

    // A write that neither added nor removed a record: the count is carried forward.
    database.version = 2;
    outwaitTheCheck(database);
    QCOMPARE(store.categories(query)->answer, expected);
    QCOMPARE(database.categoryCounts.load(), 1);

    // A record removed: the counts of the category no longer add up, and the search is
    // counted anew.
    database.records = 2;
    database.version = 3;
    outwaitTheCheck(database);
    QCOMPARE(store.categories(query)->answer, (service::CategoriesAnswer{2, 2, {{"源码", 2, 2}}}));
    QCOMPARE(database.categoryCounts.load(), 2);

    // Without a search there is nothing to count: the catalogue's own numbers answer.
    const service::CategoriesAnswer catalogue{2, std::nullopt, {{"源码", 2, 0}}};
    QCOMPARE(store.categories(service::SearchQuery())->answer, catalogue);
    QCOMPARE(database.categoryCounts.load(), 2);
}

QTEST_GUILESS_MAIN(TestRememberedPages)
#include "tst_rememberedpages.moc"
