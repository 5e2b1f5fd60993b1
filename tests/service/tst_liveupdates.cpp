// A catalogue changes while services answer from it: imported and removed records, and the
// new totals and page counts, show without a restart once the services' version check is
// due, in both stores; two services over one PostgreSQL database answer alike whichever way
// the change came in. The services' clock is moved by hand: a change must show at the first
// request after one check interval, however slow the machine.

#include "catalogue_snapshot.h"
#include "catalogue_writes.h"
#include "manual_clock.h"
#include "sample_catalogue.h"
#include "service_fixture.h"
#include "sqlite.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <thread>

using namespace servicetest;
using namespace Qt::StringLiterals;
using service::CatalogueRecord;

namespace {

constexpr std::int64_t pageSize = 10;

service::ServerSettings pagesOf(std::int64_t size)
{
    service::ServerSettings settings;
    settings.pageSize = size;
    return unhurried(settings);
}

service::StoreLimits onClock(const ManualClock &clock)
{
    service::StoreLimits limits = unhurried(service::StoreLimits{});
    limits.now = clock.reading();
    return limits;
}

// Time enough for the services to check the catalogue's version again.
void passOneCheck(ManualClock &clock)
{
    clock.advance(service::CatalogueSnapshot::checkInterval);
}

CatalogueRecord newRecord(const char8_t *category, const char8_t *title, std::string updateTime)
{
    CatalogueRecord r;
    r.category = reinterpret_cast<const char *>(category);
    r.title = reinterpret_cast<const char *>(title);
    r.remark = "新到";
    r.updateTime = std::move(updateTime);
    r.downloadField = "HTTP下载/*/http://example.com/new/**/";
    return r;
}

std::string trailerOf(int port, const std::string &query)
{
    const Body body = readBody(get(port, catalogueTarget(query)).body);
    return body.total + "?" + body.pageCount;
}

std::string firstTitle(int port, const std::string &query)
{
    const Body body = readBody(get(port, catalogueTarget(query)).body);
    return body.records.empty() ? std::string() : body.records.front().at(1);
}

std::string encoded(const char8_t *text)
{
    return percentEncode(reinterpret_cast<const char *>(text));
}

// `current` is the answer to `target` now. A client holding it and asking with its tag (in
// a list, weakly, or as "*") gets 304 with the same validators and no body, by GET or HEAD;
// one asking with another tag gets the whole answer.
void checkValidators(int port, const std::string &target, const Reply &current)
{
    QCOMPARE(current.status, 200);
    QCOMPARE(current.entityTag.size(), std::size_t{18});
    for (const std::string &asked : {current.entityTag, "\"other\", " + current.entityTag,
                                     "W/" + current.entityTag, std::string("*")}) {
        for (const bool head : {false, true}) {
            const Reply unchanged = getIfNoneMatch(port, target, asked, head);
            QCOMPARE(unchanged.status, 304);
            QCOMPARE(unchanged.body, std::string());
            QCOMPARE(unchanged.entityTag, current.entityTag);
            QCOMPARE(unchanged.cacheControl, current.cacheControl);
        }
    }
    const Reply other = getIfNoneMatch(port, target, "\"other\"");
    QCOMPARE(other.status, 200);
    QCOMPARE(other.body, current.body);
}

// The ids a listing of what was added after `since` holds, in its order, and its trailer's
// total; both must tell the same number.
std::vector<std::string> idsAddedAfter(int port, const std::string &listing, std::int64_t since)
{
    const std::string query = "page=1&since=" + std::to_string(since) + listing;
    const Body body = readBody(get(port, catalogueTarget(query)).body);
    std::vector<std::string> ids;
    for (const std::vector<std::string> &fields : body.records)
        ids.push_back(fields.at(5));
    std::sort(ids.begin(), ids.end());
    if (std::to_string(ids.size()) != body.total)
        return {"total " + body.total + " for " + std::to_string(ids.size()) + " records"};
    return ids;
}

} // namespace

class TestLiveUpdates final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changesShowWithoutRestart_data();
    void changesShowWithoutRestart();
    void newIndexesFollowImports_data();
    void newIndexesFollowImports();
    void countsCarriedAcrossChanges_data();
    void countsCarriedAcrossChanges();
    void newCatalogueIsCountedAfresh_data();
    void newCatalogueIsCountedAfresh();
    void pageWhoseStartWentIsAskedForAgain_data();
    void pageWhoseStartWentIsAskedForAgain();
    void newSinceFollowsImportsAndRemovals_data();
    void newSinceFollowsImportsAndRemovals();
    void twoInstancesAnswerAlike();
    void newCatalogueReplacesTheOldOne_data();
    void newCatalogueReplacesTheOldOne();
    void refusedCatalogueLeavesTheOldOne_data();
    void refusedCatalogueLeavesTheOldOne();
    void fileCopiedOverTheCatalogueIsSurvived();
    void logFallsBackAfterAnImport_data();
    void logFallsBackAfterAnImport();

private:
    // A catalogue of 50 sample records in the chosen store; empty with a failure on error.
    std::string catalogue(bool postgres, const std::string &name);

    QTemporaryDir m_directory;
    ManualClock m_clock;
};

std::string TestLiveUpdates::catalogue(bool postgres, const std::string &name)
{
    std::string error;
    const std::string database =
        postgres ? freshPostgresDatabase(name, error)
                 : m_directory.filePath(QString::fromStdString(name + ".sqlite")).toStdString();
    if (database.empty()) {
        QTest::qFail(error.c_str(), __FILE__, __LINE__);
        return {};
    }
    service::replaceCatalogue(database, service::sampleCatalogue(50, 3));
    return database;
}

void TestLiveUpdates::changesShowWithoutRestart_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("SQLite") << false;
    QTest::newRow("PostgreSQL") << true;
}

void TestLiveUpdates::changesShowWithoutRestart()
{
    QFETCH(bool, postgres);
    QVERIFY(m_directory.isValid());
    const std::string database = catalogue(postgres, "live_updates");
    QVERIFY(!database.empty());
    RunningService running(database, pagesOf(pageSize), onClock(m_clock));
    QVERIFY2(running.isReady(), running.error().c_str());
    const int port = running.port();
    const std::string newCategory = "page=1&q=" + encoded(u8"有声小说-新品") + "&t=0";
    const std::string newTitle = "page=1&q=" + encoded(u8"全新上架") + "&t=1";
    QCOMPARE(trailerOf(port, "page=1"), std::string("50?5"));
    const std::string start = catalogueTarget("page=1");
    const Reply before = get(port, start);
    QCOMPARE(before.cacheControl, std::string("max-age=60"));
    checkValidators(port, start, before);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(trailerOf(port, newCategory), std::string("0?0"));
    // Totals of title searches already asked must not outlive the change.
    QCOMPARE(trailerOf(port, newTitle), std::string("0?0"));

    // Newer than every sample record, so it heads the start page; in a category of its own.
    const std::vector<CatalogueRecord> added = {
        newRecord(u8"有声小说-新品", u8"全新上架 第一部", "2025-01-02 03:04:05"),
        newRecord(u8"有声小说-新品", u8"全新上架 第二部", "2025-01-01 00:00:00"),
        newRecord(u8"电影-动作", u8"旧片重温", "2001-01-01 00:00:00"),
    };
    const std::int64_t firstId = service::addRecords(database, added).firstId;
    QCOMPARE(firstId, std::int64_t{100051});
    passOneCheck(m_clock);
    QCOMPARE(trailerOf(port, "page=1"), std::string("53?6"));
    QCOMPARE(firstTitle(port, "page=1"), added[0].title);
    // A copy from before the import is no longer the answer: asked about, it is sent anew.
    const Reply after = getIfNoneMatch(port, start, before.entityTag);
    QCOMPARE(after.status, 200);
    QVERIFY(after.entityTag != before.entityTag);
    QCOMPARE(readBody(after.body).records.front().at(1), added[0].title);
    checkValidators(port, start, after);
    QCOMPARE(trailerOf(port, newCategory), std::string("2?1"));
    QCOMPARE(trailerOf(port, newTitle), std::string("2?1"));
    // The oldest record closes the last page, which only it fills.
    const Body lastPage = readBody(get(port, catalogueTarget("page=6")).body);
    QCOMPARE(lastPage.records.size(), std::size_t{3});
    QCOMPARE(lastPage.records.back().at(1), added[2].title);
    QCOMPARE(lastPage.records.back().at(5), std::to_string(firstId + 2));

    const std::vector<std::int64_t> gone = {firstId, firstId + 2, 100001, 999};
    QCOMPARE(service::removeRecords(database, gone), std::int64_t{3});
    passOneCheck(m_clock);
    QCOMPARE(trailerOf(port, "page=1"), std::string("50?5"));
    QCOMPARE(trailerOf(port, newCategory), std::string("1?1"));
    QCOMPARE(trailerOf(port, newTitle), std::string("1?1"));
    QCOMPARE(firstTitle(port, newTitle), added[1].title);
    const Body all = readBody(get(port, catalogueTarget("page=5")).body);
    for (const std::vector<std::string> &fields : all.records)
        QVERIFY(fields.at(5) != "100001");

    // The highest id was removed; it is not given again.
    const std::vector<CatalogueRecord> more = {
        newRecord(u8"源码", u8"又一个", "2024-05-05 05:05:05")};
    QCOMPARE(service::addRecords(database, more).firstId, firstId + 3);
}

void TestLiveUpdates::newSinceFollowsImportsAndRemovals_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<std::string>("listing");
    // Which of the records a, b and c (imported in that order), and a again (imported anew
    // as d once removed), the listing holds.
    QTest::addColumn<QString>("holds");
    const std::vector<std::pair<const char *, std::string>> listings = {
        {"whole catalogue", ""},
        {"category", "&t=0&q=" + encoded(u8"有声小说-新品")},
        {"title word", "&t=1&q=" + encoded(u8"全新上架")},
        {"all fields, two words", "&t=2&q=" + encoded(u8"新到 旧片")},
        {"branch by title", "&order=title&scope=" + encoded(u8"电影")},
        {"no such category", "&t=0&q=" + encoded(u8"无此分类")},
    };
    const std::vector<QString> holds = {u"abcd"_s, u"abd"_s, u"abd"_s, u"c"_s, u"c"_s, u""_s};
    for (const bool postgres : {false, true}) {
        for (std::size_t i = 0; i < listings.size(); ++i) {
            QTest::addRow("%s, %s", postgres ? "PostgreSQL" : "SQLite", listings[i].first)
                << postgres << listings[i].second << holds[i];
        }
    }
}

// A listing of the records added after a last id holds exactly the records imported since
// that answer, whatever was removed meanwhile, and a record imported again comes back as
// new; every answer names the last id to ask after next, which a removal never lowers.
void TestLiveUpdates::newSinceFollowsImportsAndRemovals()
{
    QFETCH(bool, postgres);
    QFETCH(std::string, listing);
    QFETCH(QString, holds);
    QVERIFY(m_directory.isValid());
    const std::string database = catalogue(postgres, "new_since");
    QVERIFY(!database.empty());
    RunningService running(database, pagesOf(pageSize), onClock(m_clock));
    QVERIFY2(running.isReady(), running.error().c_str());
    const int port = running.port();
    const auto lastId = [port, &listing] {
        return get(port, catalogueTarget("page=1" + listing)).lastId;
    };
    const std::string firstLook = lastId();
    QCOMPARE(firstLook, std::string("100050"));
    const std::int64_t seen = 100050;
    QCOMPARE(idsAddedAfter(port, listing, seen), std::vector<std::string>());

    std::vector<CatalogueRecord> added = {
        newRecord(u8"有声小说-新品", u8"全新上架 第一部", "2025-01-02 03:04:05"),
        newRecord(u8"有声小说-新品", u8"全新上架 第二部", "2025-01-01 00:00:00"),
        newRecord(u8"电影-动作", u8"旧片重温", "2001-01-01 00:00:00"),
    };
    const std::int64_t a = service::addRecords(database, added).firstId;
    QCOMPARE(a, std::int64_t{100051});
    passOneCheck(m_clock);
    const auto expected = [&holds](std::initializer_list<std::pair<QChar, std::int64_t>> present) {
        std::vector<std::string> ids;
        for (const auto &[name, id] : present) {
            if (holds.contains(name))
                ids.push_back(std::to_string(id));
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    QCOMPARE(idsAddedAfter(port, listing, seen),
             expected({{u'a', a}, {u'b', a + 1}, {u'c', a + 2}}));
    QCOMPARE(lastId(), std::string("100053"));
    const std::int64_t afterImport = a + 2;

    // Removing a new record and an old one: the new one is no longer new, the rest stands.
    QCOMPARE(service::removeRecords(database, std::vector<std::int64_t>{a, 100001}),
             std::int64_t{2});
    passOneCheck(m_clock);
    QCOMPARE(idsAddedAfter(port, listing, seen), expected({{u'b', a + 1}, {u'c', a + 2}}));
    QCOMPARE(lastId(), std::string("100053"));
    QCOMPARE(idsAddedAfter(port, listing, afterImport), std::vector<std::string>());

    // Imported again, the removed record is new once more, under a new id.
    const std::int64_t d = service::addRecords(database, std::span(added).first(1)).firstId;
    QCOMPARE(d, a + 3);
    passOneCheck(m_clock);
    QCOMPARE(idsAddedAfter(port, listing, seen),
             expected({{u'b', a + 1}, {u'c', a + 2}, {u'd', d}}));
    QCOMPARE(idsAddedAfter(port, listing, afterImport), expected({{u'd', d}}));
    QCOMPARE(lastId(), std::string("100054"));

    // Nothing changed since: the client's copy stands, told with a 304 and no body.
    const std::string target = catalogueTarget("page=1&since=" + std::to_string(d) + listing);
    checkValidators(port, target, get(port, target));
    QCOMPARE(getIfNoneMatch(port, target, get(port, target).entityTag).lastId,
             std::string("100054"));
}

void TestLiveUpdates::newIndexesFollowImports_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("SQLite") << false;
    QTest::newRow("PostgreSQL") << true;
}

// Words in remarks, the title order, scopes and the categories answer follow imports and
// removals as the seed's searches do: the indexes behind them are kept by every write.
void TestLiveUpdates::newIndexesFollowImports()
{
    QFETCH(bool, postgres);
    QVERIFY(m_directory.isValid());
    const std::string database = catalogue(postgres, "index_updates");
    QVERIFY(!database.empty());
    RunningService running(database, pagesOf(pageSize), onClock(m_clock));
    QVERIFY2(running.isReady(), running.error().c_str());
    const int port = running.port();
    const std::string shortRemark = "page=1&q=" + encoded(u8"独家") + "&t=2";
    const std::string longRemark = "page=1&q=" + encoded(u8"独家首发 ＶＩＰ") + "&t=2";
    const std::string byTitle = "page=1&order=title&scope=" + encoded(u8"有声小说-新品");
    const std::string facets = "/qelvo/categories.json?t=2&q=" + encoded(u8"独家");
    QCOMPARE(trailerOf(port, shortRemark), std::string("0?0"));
    QCOMPARE(trailerOf(port, longRemark), std::string("0?0"));
    const std::string facetsBefore = get(port, facets).body;
    QVERIFY(facetsBefore.find("\"matches\":0,") != std::string::npos);

    std::vector<CatalogueRecord> added = {
        newRecord(u8"有声小说-新品", u8"《乙》新书", "2025-01-02 03:04:05"),
        newRecord(u8"有声小说-新品", u8"【甲】旧书", "2025-01-01 00:00:00"),
    };
    added[0].remark = reinterpret_cast<const char *>(u8"独家首发 vip");
    added[1].remark = reinterpret_cast<const char *>(u8"独家");
    const std::int64_t firstId = service::addRecords(database, added).firstId;
    passOneCheck(m_clock);
    QCOMPARE(trailerOf(port, shortRemark), std::string("2?1"));
    QCOMPARE(trailerOf(port, longRemark), std::string("1?1"));
    QCOMPARE(firstTitle(port, longRemark), added[0].title);
    // By title key, brackets skipped: 乙 (U+4E59) before 甲 (U+7532).
    QCOMPARE(firstTitle(port, byTitle), added[0].title);
    const std::string facetsAfter = get(port, facets).body;
    QVERIFY2(facetsAfter.find(reinterpret_cast<const char *>(
                 u8"{\"name\":\"有声小说-新品\",\"records\":2,\"matches\":2}")) !=
                 std::string::npos,
             facetsAfter.c_str());

    QCOMPARE(service::removeRecords(database, std::vector<std::int64_t>{firstId}), std::int64_t{1});
    passOneCheck(m_clock);
    QCOMPARE(trailerOf(port, shortRemark), std::string("1?1"));
    QCOMPARE(trailerOf(port, longRemark), std::string("0?0"));
    QCOMPARE(firstTitle(port, byTitle), added[1].title);
}

void TestLiveUpdates::countsCarriedAcrossChanges_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<std::string>("search");
    const std::vector<std::pair<const char *, std::string>> searches = {
        {"one common character, all fields", "t=2&q=" + encoded(u8"版")},
        {"two characters of titles", "t=1&q=" + encoded(u8"长夜")},
        {"two words, all fields", "t=2&q=" + encoded(u8"电影 高清")},
        {"a word in a branch", "t=1&q=" + encoded(u8"版") + "&scope=" + encoded(u8"电影")},
        {"a long word of remarks", "t=2&q=" + encoded(u8"中英双语字幕")},
    };
    for (const bool postgres : {false, true}) {
        for (const auto &[name, search] : searches) {
            QTest::addRow("%s, %s", postgres ? "PostgreSQL" : "SQLite", name) << postgres << search;
        }
    }
}

// A search's counts by category are counted whole once and then carried from one version to
// the next, adding the records imported since: after an import, a removal, an import again
// and a new catalogue whose categories hold as many records as the old one's, the running
// service answers the categories and the search's trailer exactly as a service started
// afresh over the same catalogue, which counts everything anew.
void TestLiveUpdates::countsCarriedAcrossChanges()
{
    QFETCH(bool, postgres);
    QFETCH(std::string, search);
    QVERIFY(m_directory.isValid());
    const std::string database = catalogue(postgres, "carried_counts");
    QVERIFY(!database.empty());
    RunningService running(database, pagesOf(pageSize), onClock(m_clock));
    QVERIFY2(running.isReady(), running.error().c_str());
    const std::string facets = "/qelvo/categories.json?" + search;
    const std::string page = catalogueTarget("page=1&" + search);
    const auto sameAsAfresh = [&](const char *step) {
        passOneCheck(m_clock);
        const std::string facetsNow = get(running.port(), facets).body;
        const std::string trailerNow = readBody(get(running.port(), page).body).total;
        RunningService afresh(database, pagesOf(pageSize));
        QVERIFY2(afresh.isReady(), afresh.error().c_str());
        QVERIFY2(facetsNow == get(afresh.port(), facets).body, step);
        QVERIFY2(trailerNow == readBody(get(afresh.port(), page).body).total, step);
        // Asked once more, they come from what the version remembers.
        QCOMPARE(get(running.port(), facets).body, facetsNow);
    };
    sameAsAfresh("at the start");
    if (QTest::currentTestFailed())
        return;

    std::vector<CatalogueRecord> added = {
        newRecord(u8"电影-动作", u8"长夜 新版", "2025-01-02 03:04:05"),
        newRecord(u8"电影-新片", u8"长夜行动 纪念版", "2025-01-01 00:00:00"),
        newRecord(u8"源码", u8"版本管理", "2001-01-01 00:00:00"),
    };
    added[0].remark = reinterpret_cast<const char *>(u8"高清国语中字");
    added[1].remark = reinterpret_cast<const char *>(u8"中英双语字幕");
    const std::int64_t first = service::addRecords(database, added).firstId;
    sameAsAfresh("after an import");
    if (QTest::currentTestFailed())
        return;

    // An old record of every search's most common category and a new one go.
    const Body matching = readBody(get(running.port(), page).body);
    std::vector<std::int64_t> gone = {first, 100001, 100002};
    if (!matching.records.empty())
        gone.push_back(std::stoll(matching.records.back().at(5)));
    QVERIFY(service::removeRecords(database, gone) >= 3);
    sameAsAfresh("after a removal");
    if (QTest::currentTestFailed())
        return;

    service::addRecords(database, std::span(added).first(1));
    sameAsAfresh("after an import again");
}

void TestLiveUpdates::newCatalogueIsCountedAfresh_data()
{
    countsCarriedAcrossChanges_data();
}

// A catalogue written anew with the same records under the same ids in the same categories,
// every title and remark another: only its version tells it from the one it replaced, and
// its counts are counted anew.
void TestLiveUpdates::newCatalogueIsCountedAfresh()
{
    QFETCH(bool, postgres);
    QFETCH(std::string, search);
    QVERIFY(m_directory.isValid());
    const std::string database = catalogue(postgres, "new_counts");
    QVERIFY(!database.empty());
    RunningService running(database, pagesOf(pageSize), onClock(m_clock));
    QVERIFY2(running.isReady(), running.error().c_str());
    const std::string facets = "/qelvo/categories.json?" + search;
    const std::string before = get(running.port(), facets).body;

    std::vector<CatalogueRecord> other = service::sampleCatalogue(50, 3);
    for (CatalogueRecord &record : other) {
        record.title += reinterpret_cast<const char *>(u8" 长夜 版");
        record.remark = reinterpret_cast<const char *>(u8"高清 中英双语字幕");
    }
    service::replaceCatalogue(database, other);
    passOneCheck(m_clock);
    const std::string after = get(running.port(), facets).body;
    RunningService afresh(database, pagesOf(pageSize));
    QVERIFY2(afresh.isReady(), afresh.error().c_str());
    QCOMPARE(after, get(afresh.port(), facets).body);
    QVERIFY(after != before);
}

void TestLiveUpdates::pageWhoseStartWentIsAskedForAgain_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<std::string>("listing");
    const std::vector<std::pair<const char *, std::string>> listings = {
        {"by title", "&order=title"},
        {"by title, Z to A", "&order=title-desc"},
        {"by category", "&order=category"},
        {"a word by title", "&order=title&t=2&q=" + encoded(u8"版")},
    };
    for (const bool postgres : {false, true}) {
        for (const auto &[name, listing] : listings) {
            QTest::addRow("%s, %s", postgres ? "PostgreSQL" : "SQLite", name)
                << postgres << listing;
        }
    }
}

// A deep page is found from where it started when the version was read; when its first
// record is removed before the service has read the new version, the page cannot be found,
// and the client is told to ask again (503) rather than given an empty page in the middle
// of the listing. Once the new version is read, the page is the new listing's.
void TestLiveUpdates::pageWhoseStartWentIsAskedForAgain()
{
    QFETCH(bool, postgres);
    QFETCH(std::string, listing);
    QVERIFY(m_directory.isValid());
    const std::string database = catalogue(postgres, "page_start_gone");
    QVERIFY(!database.empty());
    service::StoreLimits limits = onClock(m_clock);
    // Every listing is walked from its page starts, however few records it matches.
    limits.rememberedTitleRanks = 0;
    RunningService running(database, pagesOf(pageSize), limits);
    QVERIFY2(running.isReady(), running.error().c_str());
    const auto pageOf = [&listing](int number) {
        return catalogueTarget("page=" + std::to_string(number) + listing);
    };
    // Page 3 has the page starts of the whole listing read.
    QCOMPARE(get(running.port(), pageOf(3)).status, 200);
    const auto fourthPage = [&] {
        RunningService afresh(database, pagesOf(pageSize));
        return get(afresh.port(), pageOf(4));
    };
    const Body before = readBody(fourthPage().body);
    QVERIFY(!before.records.empty());
    const std::int64_t first = std::stoll(before.records.front().at(5));
    QCOMPARE(service::removeRecords(database, std::vector<std::int64_t>{first}), std::int64_t{1});

    QCOMPARE(get(running.port(), pageOf(4)).status, 503);
    passOneCheck(m_clock);
    const Reply after = get(running.port(), pageOf(4));
    QCOMPARE(after.status, 200);
    QCOMPARE(after.body, fourthPage().body);
}

void TestLiveUpdates::twoInstancesAnswerAlike()
{
    const std::string database = catalogue(true, "two_instances");
    QVERIFY(!database.empty());
    RunningService first(database, pagesOf(pageSize), onClock(m_clock));
    RunningService second(database, pagesOf(pageSize), onClock(m_clock));
    QVERIFY2(first.isReady(), first.error().c_str());
    QVERIFY2(second.isReady(), second.error().c_str());

    const std::vector<std::string> queries = {"page=1",
                                              "page=5",
                                              "page=6",
                                              "page=1&q=" + encoded(u8"电影") + "&t=0",
                                              "page=1&q=" + encoded(u8"源码-新") + "&t=0",
                                              "page=1&q=" + encoded(u8"新上架") + "&t=1"};
    const auto sameAnswers = [&] {
        for (const std::string &query : queries) {
            if (get(first.port(), catalogueTarget(query)).body !=
                get(second.port(), catalogueTarget(query)).body)
                return false;
        }
        return true;
    };
    QVERIFY(sameAnswers());

    // Written through the database both instances read; neither keeps anything of its own.
    service::addRecords(database,
                        {{newRecord(u8"源码-新", u8"新上架的源码", "2030-01-01 00:00:00")}});
    passOneCheck(m_clock);
    QCOMPARE(trailerOf(first.port(), "page=1"), std::string("51?6"));
    QCOMPARE(trailerOf(second.port(), "page=1"), std::string("51?6"));
    QVERIFY(sameAnswers());
    QCOMPARE(firstTitle(second.port(), "page=1"), std::string("新上架的源码"));
}

void TestLiveUpdates::newCatalogueReplacesTheOldOne_data()
{
    changesShowWithoutRestart_data();
}

// A regenerated catalogue (a new file renamed into place, a new schema swapped in) replaces
// the old one under a running service.
void TestLiveUpdates::newCatalogueReplacesTheOldOne()
{
    QFETCH(bool, postgres);
    const std::string database = catalogue(postgres, "replaced");
    QVERIFY(!database.empty());
    RunningService running(database, pagesOf(pageSize), onClock(m_clock));
    QVERIFY2(running.isReady(), running.error().c_str());
    QCOMPARE(trailerOf(running.port(), "page=1"), std::string("50?5"));
    service::replaceCatalogue(database, service::sampleCatalogue(25, 4));
    passOneCheck(m_clock);
    QCOMPARE(trailerOf(running.port(), "page=1"), std::string("25?3"));
    const Body page = readBody(get(running.port(), catalogueTarget("page=3")).body);
    QCOMPARE(page.records.size(), std::size_t{5});
}

void TestLiveUpdates::refusedCatalogueLeavesTheOldOne_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("fault");
    for (const bool postgres : {false, true}) {
        const char *store = postgres ? "PostgreSQL" : "SQLite";
        for (const char *fault : {"unstorable record", "id used twice", "source broke off"})
            QTest::addRow("%s, %s", store, fault) << postgres << QString::fromLatin1(fault);
    }
}

// The records of a new catalogue come one at a time, but are all checked before anything is
// written: a fault at the very end, where a writer that wrote as it went would have written
// all the rest, leaves the old catalogue served as it was.
void TestLiveUpdates::refusedCatalogueLeavesTheOldOne()
{
    QFETCH(bool, postgres);
    QFETCH(QString, fault);
    const std::string database = catalogue(postgres, "refused");
    QVERIFY(!database.empty());
    std::vector<CatalogueRecord> records = service::sampleCatalogue(30, 8);
    if (fault == u"unstorable record"_s)
        records.back().title.clear();
    else if (fault == u"id used twice"_s)
        records.back().id = records.front().id;
    const auto produce = [&records, &fault](const service::RecordSink &take) {
        for (const CatalogueRecord &record : records)
            take(record);
        if (fault == u"source broke off"_s)
            throw std::runtime_error("the source broke off");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, service::replaceCatalogue(database, produce));

    RunningService running(database, pagesOf(pageSize), onClock(m_clock));
    QVERIFY2(running.isReady(), running.error().c_str());
    QCOMPARE(trailerOf(running.port(), "page=1"), std::string("50?5"));
}

// Copying a file over the one being served is no way to replace a catalogue (the README says
// to rename), but it must not end the service (a memory map read past the end of a file cut
// short ends a process with SIGBUS) nor leave it stuck: while and after the copy, every
// request is answered from a catalogue or with 503, and a catalogue then renamed over it, as
// an operator repairs it, is served.
void TestLiveUpdates::fileCopiedOverTheCatalogueIsSurvived()
{
    const std::string database = m_directory.filePath(u"copied_over.sqlite"_s).toStdString();
    const std::string smaller = m_directory.filePath(u"smaller.sqlite"_s).toStdString();
    service::replaceCatalogue(database, service::sampleCatalogue(3000, 5));
    service::replaceCatalogue(smaller, service::sampleCatalogue(20, 6));
    LogLines log;
    service::ServerSettings settings = pagesOf(pageSize);
    settings.log = log.sink();
    RunningService running(database, settings, onClock(m_clock));
    QVERIFY2(running.isReady(), running.error().c_str());
    const int port = running.port();

    // A copy's first moment: the file is empty. The first read meets it on a connection open
    // before, the next ones on connections opened to the empty file.
    std::filesystem::resize_file(database, 0);
    for (const int page : {2, 3, 4})
        QCOMPARE(get(port, catalogueTarget("page=" + std::to_string(page))).status, 503);

    // Pages from all over the file, so that reads reach past the end of the smaller one.
    std::atomic<bool> copying = true;
    std::vector<int> unexpected;
    std::thread reader([&] {
        for (int page = 1, after = 0; copying || after++ < 20; page = page % 300 + 1) {
            const int status = get(port, catalogueTarget("page=" + std::to_string(page))).status;
            if (status != 200 && status != 503)
                unexpected.push_back(status);
        }
    });
    std::error_code error;
    std::filesystem::copy_file(smaller, database, std::filesystem::copy_options::overwrite_existing,
                               error);
    copying = false;
    reader.join();
    QVERIFY2(!error, error.message().c_str());
    if (!unexpected.empty()) {
        std::string said;
        for (const std::string &line : log.lines())
            said += line + '\n';
        QFAIL(("answered " + std::to_string(unexpected.front()) + ", the service said:\n" + said)
                  .c_str());
    }

    const std::string good = m_directory.filePath(u"good.sqlite"_s).toStdString();
    service::replaceCatalogue(good, service::sampleCatalogue(25, 4));
    std::filesystem::rename(good, database, error);
    QVERIFY2(!error, error.message().c_str());
    passOneCheck(m_clock);
    QCOMPARE(trailerOf(port, "page=1"), std::string("25?3"));
}

void TestLiveUpdates::logFallsBackAfterAnImport_data()
{
    QTest::addColumn<bool>("readerAtCommit");
    QTest::newRow("no reader: the importer cuts it") << false;
    QTest::newRow("a reader of the catalogue before: the service cuts it after") << true;
}

// An import writes its whole transaction into the write-ahead log; once no reader needs those
// frames any more, the log is cut back, by the importer or by a service serving the file.
void TestLiveUpdates::logFallsBackAfterAnImport()
{
    QFETCH(bool, readerAtCommit);
    QVERIFY(m_directory.isValid());
    const std::string database = catalogue(false, readerAtCommit ? "log_reader" : "log_alone");
    QVERIFY(!database.empty());
    const auto logSize = [&database] {
        std::error_code error;
        const auto size = std::filesystem::file_size(database + "-wal", error);
        return error ? std::int64_t{0} : static_cast<std::int64_t>(size);
    };
    const auto importSome = [&database] {
        return service::addRecords(database, service::sampleCatalogue(4000, 11)).count;
    };
    if (!readerAtCommit) {
        QCOMPARE(importSome(), std::int64_t{4000});
        QCOMPARE(logSize(), std::int64_t{0});
        return;
    }

    RunningService running(database, pagesOf(pageSize), onClock(m_clock));
    QVERIFY2(running.isReady(), running.error().c_str());
    // A reader still in the catalogue as it was before the import, as a request would be.
    const service::sqlite::Database reader =
        service::sqlite::open(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    service::sqlite::exec(reader.get(), "BEGIN");
    {
        const service::sqlite::Statement read =
            service::sqlite::prepare(reader.get(), "SELECT count(*) FROM records");
        QVERIFY(service::sqlite::step(read.get()));
    }
    QCOMPARE(importSome(), std::int64_t{4000});
    QVERIFY2(logSize() > service::sqlite::logSizeLimit, std::to_string(logSize()).c_str());
    service::sqlite::exec(reader.get(), "COMMIT");
    // The service tries at every check interval on a thread of its own; no time is moved here.
    QTRY_VERIFY_WITH_TIMEOUT(logSize() <= service::sqlite::logSizeLimit, 60000);
    passOneCheck(m_clock);
    QCOMPARE(trailerOf(running.port(), "page=1"), std::string("4050?405"));
}

QTEST_GUILESS_MAIN(TestLiveUpdates)
#include "tst_liveupdates.moc"
