// Watches: the list's rules and its file, what one check's answer makes of a watch, and the
// rounds of checks against the loopback fixture. The fixture answers as the service does: a
// count as the trailer alone, tagged, with the catalogue's last id; 304 to the tag it sent.

#include "session/watchcheck.h"
#include "session/watches.h"
#include "session/watchlist.h"

#include "net/transfer.h"
#include "support/httpfixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using session::Watch;
using session::WatchList;
using testsupport::HttpFixture;

namespace {

session::Listing search(const QString &text,
                        catalogue::SearchField field = catalogue::SearchField::Title)
{
    return session::Listing::search(text, field);
}

Watch watchOf(const QString &text, catalogue::SearchField field = catalogue::SearchField::Title)
{
    Watch watch;
    watch.name = text;
    watch.listing = search(text, field);
    return watch;
}

// Counts as the service does for a catalogue whose last id is `lastId`, where every listing
// gained the records above `addedAfter`: the trailer alone, tagged by the count, with the
// last id; 304 to a request that names the tag it would send.
struct CountingService
{
    qint64 lastId = 130;
    qint64 addedAfter = 130;
    bool reachable = true;
    // Per request: the tag it named (empty: none) and whether it was answered 304.
    QList<QByteArray> conditions;
    int notModified = 0;

    HttpFixture::Response answer(const HttpFixture::Request &request)
    {
        if (!reachable)
            return HttpFixture::Response::reset();
        const QByteArray target = request.target;
        const qint64 since = target.mid(target.indexOf("since=") + 6).toLongLong();
        const qint64 count = std::max<qint64>(0, lastId - std::max(since, addedAfter));
        const QByteArray tag = "\"n" + QByteArray::number(count) + "\"";
        const QByteArray condition = request.header("If-None-Match");
        conditions.append(condition);
        const QByteArray last = QByteArray::number(lastId);
        if (condition == tag) {
            ++notModified;
            return HttpFixture::Response::notModified()
                .withHeader("ETag", tag)
                .withHeader("Qelvo-Last-Id", last);
        }
        const QByteArray pages = QByteArray::number((count + 19) / 20);
        return HttpFixture::Response::ok("?TtbBa?" + QByteArray::number(count) + "?" + pages)
            .withHeader("ETag", tag)
            .withHeader("Qelvo-Last-Id", last);
    }
    void serve(HttpFixture &fixture)
    {
        fixture.setRequestHandler(
            [this](const HttpFixture::Request &request) { return answer(request); });
    }
};

const QDateTime firstFailure = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);

} // namespace

class TestWatches final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listKeepsItsRules();
    void fileRoundTrip();
    void unreadableFileHoldsNone_data();
    void unreadableFileHoldsNone();
    void checkAnswer_data();
    void checkAnswer();
    void countAddressCarriesTheListing();
    void unchangedCatalogueCostsOne304Each();
    void countsFromThePageSeen();
    void unreachableServiceKeepsCounts();
    void noCheckWhileTheUserWaits();
    void openingTakesTheNewAsSeen();
    void watchesComeBackAfterRestart();
    void unsavedListSaidOnce();

private:
    QDateTime now() const { return m_now; }
    std::unique_ptr<session::Watches> watchesIn(const QString &folder, HttpFixture &fixture);

    net::Transfer m_transfer;
    QDateTime m_now = firstFailure;
};

std::unique_ptr<session::Watches> TestWatches::watchesIn(const QString &folder,
                                                         HttpFixture &fixture)
{
    // An interval no test waits for: every round here is the one start() begins, or a check
    // that opening a watch asks for.
    return std::make_unique<session::Watches>(
        catalogue::Endpoint::at(fixture.url(u"/"_s).toString()), m_transfer, folder,
        std::chrono::hours(1), [this] { return now(); });
}

// At most 50 watches, each listing once, each with a name; a name is trimmed and bounded.
void TestWatches::listKeepsItsRules()
{
    WatchList list;
    for (int i = 0; i < WatchList::MaxWatches; ++i)
        QVERIFY(list.add(watchOf(QString::number(i))));
    QVERIFY(!list.add(watchOf(u"one more"_s)));
    QCOMPARE(list.watches().size(), WatchList::MaxWatches);

    WatchList few;
    QVERIFY(few.add(watchOf(u"仙剑"_s)));
    Watch sameListing = watchOf(u"仙剑"_s);
    sameListing.name = u"another name"_s;
    QVERIFY(!few.add(sameListing));
    QVERIFY(few.add(watchOf(u"仙剑"_s, catalogue::SearchField::Category)));
    Watch blank = watchOf(u"x"_s);
    blank.name = u"   "_s;
    QVERIFY(!few.add(blank));
    few.rename(0, u"  "_s + QString(300, u'名') + u"  "_s);
    QCOMPARE(few.watches().at(0).name, QString(WatchList::MaxNameLength, u'名'));
    few.rename(0, u" "_s);
    QCOMPARE(few.watches().at(0).name.size(), WatchList::MaxNameLength);
}

void TestWatches::fileRoundTrip()
{
    Watch watch = watchOf(u"长夜 \"2019 客户端\""_s, catalogue::SearchField::All);
    watch.listing.scope = u"电影"_s;
    watch.listing.order = catalogue::ListingOrder::Title;
    watch.seenId = 9007199254740993; // past a double's exact integers
    watch.lastId = 9007199254740995;
    watch.newCount = 2;
    watch.entityTag = "\"0123456789abcdef\"";
    watch.uncheckedSince = firstFailure;
    WatchList list;
    QVERIFY(list.add(watch));
    QVERIFY(list.add(watchOf(u"第二"_s, catalogue::SearchField::Category)));
    Watch everything;
    everything.name = u"全部"_s;
    QVERIFY(list.add(everything));
    const WatchList read = session::readWatchListFile(session::watchListFile(list));
    QCOMPARE(read.watches(), list.watches());
}

void TestWatches::unreadableFileHoldsNone_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("watches");
    const QByteArray one = R"({"name":"a","search":true,"text":"a","field":1,"scope":"","order":0,)"
                           R"("seenId":"5","newCount":"0","lastId":"5","tag":""})";
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("not JSON") << QByteArray("\x00\xff garbage", 10) << 0;
    QTest::newRow("cut short") << QByteArray(R"({"watches":[)" + one.left(20)) << 0;
    QTest::newRow("an array") << QByteArray("[" + one + "]") << 0;
    QTest::newRow("another program's") << QByteArray(R"({"windows":3})") << 0;
    QTest::newRow("too large") << QByteArray(R"({"watches":[)" + one + "]," + R"("pad":")" +
                                             QByteArray(300 * 1024, 'x') + "\"}")
                               << 0;
    QTest::newRow("one good") << QByteArray(R"({"watches":[)" + one + "]}") << 1;
    QByteArray badField = one;
    badField.replace(R"("field":1)", R"("field":7)");
    QTest::newRow("field out of range left out")
        << QByteArray(R"({"watches":[)" + one + "," + badField + "]}") << 1;
    QByteArray badOrder = one;
    badOrder.replace(R"("order":0)", R"("order":6)");
    QTest::newRow("order out of range left out")
        << QByteArray(R"({"watches":[)" + badOrder + "]}") << 0;
    QByteArray badId = one;
    badId.replace(R"("seenId":"5")", R"("seenId":"-5")");
    QTest::newRow("negative id left out") << QByteArray(R"({"watches":[)" + badId + "]}") << 0;
    QTest::newRow("the same listing twice")
        << QByteArray(R"({"watches":[)" + one + "," + one + "]}") << 1;
    QByteArray many = R"({"watches":[)";
    for (int i = 0; i < 60; ++i) {
        QByteArray watch = one;
        watch.replace(R"("text":"a")", QByteArray(R"("text":"a)" + QByteArray::number(i) + "\""));
        many += (i > 0 ? "," : "") + watch;
    }
    QTest::newRow("past the bound") << QByteArray(many + "]}") << int(WatchList::MaxWatches);
}

// A file that is not a list of watches means none, never a failure; a list longer than the
// bound is cut to it.
void TestWatches::unreadableFileHoldsNone()
{
    QFETCH(QByteArray, file);
    QFETCH(int, watches);
    QCOMPARE(session::readWatchListFile(file).watches().size(), qsizetype(watches));
}

void TestWatches::checkAnswer_data()
{
    using Outcome = net::Transfer::Outcome;
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("lastIdHeader");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("seenId");
    QTest::addColumn<bool>("unchecked");
    QTest::addColumn<qint64>("seenBefore");
    // The watch before: seen up to seenBefore, 4 new, tag "old".
    QTest::newRow("new count") << int(Outcome::Ok) << QByteArray("?TtbBa?7?1") << QByteArray("130")
                               << qint64(7) << qint64(100) << false << qint64(100);
    QTest::newRow("none new") << int(Outcome::Ok) << QByteArray("?TtbBa?0?0") << QByteArray("100")
                              << qint64(0) << qint64(100) << false << qint64(100);
    QTest::newRow("not modified") << int(Outcome::NotModified) << QByteArray() << QByteArray("130")
                                  << qint64(4) << qint64(100) << false << qint64(100);
    QTest::newRow("refused") << int(Outcome::ConnectionFailed) << QByteArray() << QByteArray()
                             << qint64(4) << qint64(100) << true << qint64(100);
    QTest::newRow("timed out") << int(Outcome::TimedOut) << QByteArray() << QByteArray()
                               << qint64(4) << qint64(100) << true << qint64(100);
    QTest::newRow("busy") << int(Outcome::HttpError) << QByteArray("busy") << QByteArray()
                          << qint64(4) << qint64(100) << true << qint64(100);
    // A service that ignores `since` counts the whole listing: not a count of the new.
    QTest::newRow("service without last ids")
        << int(Outcome::Ok) << QByteArray("?TtbBa?5000?250") << QByteArray() << qint64(4)
        << qint64(100) << true << qint64(100);
    QTest::newRow("not a page") << int(Outcome::Ok) << QByteArray("<html>") << QByteArray("130")
                                << qint64(4) << qint64(100) << true << qint64(100);
    QTest::newRow("not yet seen: takes the last id")
        << int(Outcome::Ok) << QByteArray("?TtbBa?0?0") << QByteArray("130") << qint64(0)
        << qint64(130) << false << qint64(session::Watch::NotYetSeen);
    QTest::newRow("catalogue written anew")
        << int(Outcome::Ok) << QByteArray("?TtbBa?0?0") << QByteArray("60") << qint64(0)
        << qint64(60) << false << qint64(100);
}

// What one answer makes of a watch: a count, the count confirmed, or the count kept with the
// time it could first not be checked.
void TestWatches::checkAnswer()
{
    QFETCH(int, outcome);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, lastIdHeader);
    QFETCH(qint64, count);
    QFETCH(qint64, seenId);
    QFETCH(bool, unchecked);
    QFETCH(qint64, seenBefore);
    Watch watch = watchOf(u"a"_s);
    watch.seenId = seenBefore;
    watch.lastId = 120;
    watch.newCount = 4;
    watch.entityTag = "\"old\"";
    net::Transfer::Result result;
    result.outcome = static_cast<net::Transfer::Outcome>(outcome);
    result.body = body;
    result.headers.append(net::Transfer::Header("ETag", "\"new\""));
    if (!lastIdHeader.isEmpty())
        result.headers.append(net::Transfer::Header("Qelvo-Last-Id", lastIdHeader));

    session::applyWatchCheck(watch, result, firstFailure);
    QCOMPARE(watch.newCount, count);
    QCOMPARE(watch.seenId, seenId);
    QCOMPARE(watch.uncheckedSince, unchecked ? firstFailure : QDateTime());
    // Still unreachable later: the first time stays.
    if (unchecked) {
        session::applyWatchCheck(watch, result, firstFailure.addSecs(300));
        QCOMPARE(watch.uncheckedSince, firstFailure);
        QCOMPARE(watch.entityTag, QByteArray("\"old\""));
    }
}

void TestWatches::countAddressCarriesTheListing()
{
    Watch watch = watchOf(u" 仙剑 客户端 "_s);
    watch.listing.scope = u"网游-角色扮演"_s;
    watch.listing.order = catalogue::ListingOrder::TitleDescending;
    watch.seenId = 100050;
    QCOMPARE(session::watchCountAddress(catalogue::Endpoint::at(u"http://h/qelvo/"_s), watch),
             u"http://h/qelvo/admin_upload.php?page=0&q=%E4%BB%99%E5%89%91%20%E5%AE%A2%E6%88%B7"
             u"%E7%AB%AF&t=1&scope=%E7%BD%91%E6%B8%B8-%E8%A7%92%E8%89%B2%E6%89%AE%E6%BC%94"
             u"&order=title-desc&since=100050"_s);
    Watch category = watchOf(u"电影"_s, catalogue::SearchField::Category);
    category.seenId = 0;
    QCOMPARE(session::watchCountAddress(catalogue::Endpoint::at(u"http://h/qelvo/"_s), category),
             u"http://h/qelvo/admin_upload.php?page=0&q=%E7%94%B5%E5%BD%B1&t=0&since=0"_s);
    // Not yet seen: past every id, for the last id alone.
    QCOMPARE(session::watchCountAddress(catalogue::Endpoint::at(u"http://h/qelvo/"_s), Watch()),
             u"http://h/qelvo/admin_upload.php?page=0&since=9223372036854775807"_s);
}

// A new watch counts from the last id of its first answer; with nothing added, every check
// after the first counted one is one 304 with no body, and no count moves. Records added then
// are counted in the next round.
void TestWatches::unchangedCatalogueCostsOne304Each()
{
    QTemporaryDir folder;
    HttpFixture fixture;
    CountingService service;
    service.serve(fixture);
    auto watches = watchesIn(folder.path(), fixture);
    QSignalSpy rounds(watches.get(), &session::Watches::roundFinished);
    for (const QString &text : {u"甲"_s, u"乙"_s, u"丙"_s})
        QVERIFY(watches->add(search(text), text));
    QTRY_COMPARE(rounds.size(), 1);
    QCOMPARE(service.conditions.size(), 3);
    QVERIFY(fixture.targets().last().endsWith("&since=9223372036854775807"));
    for (const Watch &watch : watches->list().watches())
        QCOMPARE(watch.seenId, qint64(130));

    watches->start();
    QTRY_COMPARE(rounds.size(), 2);
    QCOMPARE(service.conditions.size(), 6);
    QCOMPARE(fixture.targets().last(),
             QByteArray("/admin_upload.php?page=0&q=%E4%B8%99&t=1&since=130"));
    watches->start();
    QTRY_COMPARE(rounds.size(), 3);
    QCOMPARE(service.conditions.mid(6), QList<QByteArray>(3, QByteArray("\"n0\"")));
    QCOMPARE(service.notModified, 3);
    QCOMPARE(watches->list().totalNew(), qint64(0));

    QSignalSpy totals(watches.get(), &session::Watches::totalNewChanged);
    service.lastId = 133;
    watches->start();
    QTRY_COMPARE(rounds.size(), 4);
    QCOMPARE(watches->list().totalNew(), qint64(9));
    QCOMPARE(service.notModified, 3);
    // Told once for the round, not once per watch.
    QCOMPARE(totals.size(), 1);
    QCOMPARE(totals.last().at(0).toLongLong(), qint64(9));
}

// A watch made of a page on screen counts from the last id that page's answer told: records
// added between the look and the watch's first check are new.
void TestWatches::countsFromThePageSeen()
{
    QTemporaryDir folder;
    HttpFixture fixture;
    CountingService service;
    service.addedAfter = 0;
    service.serve(fixture);
    auto watches = watchesIn(folder.path(), fixture);
    QSignalSpy rounds(watches.get(), &session::Watches::roundFinished);
    QVERIFY(watches->add(search(u"甲"_s), u"甲"_s, qint64(128)));
    QTRY_COMPARE(rounds.size(), 1);
    QVERIFY(fixture.targets().last().endsWith("&since=128"));
    const Watch &watch = watches->list().watches().at(0);
    QCOMPARE(watch.seenId, qint64(128));
    QCOMPARE(watch.newCount, qint64(2));
    QCOMPARE(watches->list().totalNew(), qint64(2));
    QCOMPARE(watches->open(0), qint64(128));
    QCOMPARE(watches->list().watches().at(0).seenId, qint64(130));
}

// A service out of reach ends the round: every watch keeps its count and says since when it
// could not be checked, until a check gets through again.
void TestWatches::unreachableServiceKeepsCounts()
{
    QTemporaryDir folder;
    HttpFixture fixture;
    CountingService service;
    service.serve(fixture);
    auto watches = watchesIn(folder.path(), fixture);
    QVERIFY(watches->add(search(u"甲"_s), u"甲"_s));
    QVERIFY(watches->add(search(u"乙"_s), u"乙"_s));
    QTRY_COMPARE(watches->list().watches().at(1).seenId, qint64(130));
    service.lastId = 132;
    watches->start();
    QTRY_COMPARE(watches->list().totalNew(), qint64(4));

    service.reachable = false;
    fixture.clearTargets();
    watches->start();
    QTRY_VERIFY(watches->list().watches().at(1).uncheckedSince.isValid());
    // Only the first watch was asked about (the network layer may send that request twice
    // when a kept-alive connection is reset under it).
    for (const QByteArray &target : fixture.targets())
        QVERIFY2(target.contains("q=%E7%94%B2&"), target.constData());
    for (const Watch &watch : watches->list().watches()) {
        QCOMPARE(watch.newCount, qint64(2));
        QCOMPARE(watch.uncheckedSince, firstFailure);
    }

    service.reachable = true;
    m_now = firstFailure.addSecs(600);
    watches->start();
    QTRY_VERIFY(!watches->list().watches().at(1).uncheckedSince.isValid());
    QVERIFY(!watches->list().watches().at(0).uncheckedSince.isValid());
    QCOMPARE(watches->list().totalNew(), qint64(4));
    m_now = firstFailure;
}

// While the user's own load waits no check is asked; one under way is stopped and asked again
// once the load has come.
void TestWatches::noCheckWhileTheUserWaits()
{
    QTemporaryDir folder;
    HttpFixture fixture;
    fixture.setRequestHandler(
        [](const HttpFixture::Request &) { return HttpFixture::Response::held("?TtbBa?0?0"); });
    auto watches = watchesIn(folder.path(), fixture);
    QVERIFY(watches->add(search(u"甲"_s), u"甲"_s));
    QTRY_COMPARE(fixture.targets().size(), 1);

    watches->setUserLoadWaiting(true);
    QTRY_COMPARE(fixture.abandonedRequests(), 1);
    watches->start();
    QCOMPARE(fixture.releaseHeld(), 0);
    QCOMPARE(fixture.targets().size(), 1);

    CountingService service;
    service.serve(fixture);
    watches->setUserLoadWaiting(false);
    QTRY_COMPARE(watches->list().watches().at(0).seenId, qint64(130));
    QCOMPARE(fixture.targets().size(), 2);
}

// Opening a watch tells which records are new (those above the id last seen), then takes them
// as seen up to the last id the checks were told, and counts again from there.
void TestWatches::openingTakesTheNewAsSeen()
{
    QTemporaryDir folder;
    HttpFixture fixture;
    CountingService service;
    service.serve(fixture);
    auto watches = watchesIn(folder.path(), fixture);
    QVERIFY(watches->add(search(u"甲"_s), u"甲"_s));
    QTRY_COMPARE(watches->list().watches().at(0).seenId, qint64(130));
    service.lastId = 135;
    watches->start();
    QTRY_COMPARE(watches->list().totalNew(), qint64(5));

    QSignalSpy totals(watches.get(), &session::Watches::totalNewChanged);
    QCOMPARE(watches->open(0), qint64(130));
    QCOMPARE(watches->list().watches().at(0).seenId, qint64(135));
    QCOMPARE(totals.size(), 1);
    QCOMPARE(totals.at(0).at(0).toLongLong(), qint64(0));
    // Added after the last check, before the look: counted by the check that follows.
    service.lastId = 136;
    QTRY_COMPARE(watches->list().totalNew(), qint64(1));
    QVERIFY(fixture.targets().last().endsWith("since=135"));
    QCOMPARE(watches->open(0), qint64(135));
}

// The list, with names, counts and ids, is kept in the settings folder and read back by the
// next run, which asks the service nothing before start().
void TestWatches::watchesComeBackAfterRestart()
{
    QTemporaryDir folder;
    HttpFixture fixture;
    CountingService service;
    service.serve(fixture);
    QList<Watch> before;
    {
        auto watches = watchesIn(folder.path(), fixture);
        QVERIFY(watches->add(search(u"甲"_s), u"甲"_s));
        QVERIFY(watches->add(search(u"乙"_s), u"乙"_s));
        watches->rename(1, u"我的乙"_s);
        watches->remove(0);
        QTRY_COMPARE(watches->list().watches().at(0).seenId, qint64(130));
        service.lastId = 134;
        watches->start();
        QTRY_COMPARE(watches->list().totalNew(), qint64(4));
        before = watches->list().watches();
    }
    fixture.clearTargets();
    auto again = watchesIn(folder.path(), fixture);
    QCOMPARE(again->list().watches(), before);
    QCOMPARE(again->list().watches().at(0).name, u"我的乙"_s);
    QVERIFY(fixture.targets().isEmpty());
}

// A list that cannot be kept is said to be, with the file and the system's reason, once
// however often it fails; the watches go on in memory.
void TestWatches::unsavedListSaidOnce()
{
    QTemporaryDir folder;
    HttpFixture fixture;
    CountingService service;
    service.serve(fixture);
    // A file where the settings folder should be.
    const QString inTheWay = folder.filePath(u"Qelvo"_s);
    QFile file(inTheWay);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto watches = watchesIn(inTheWay, fixture);
    QSignalSpy failed(watches.get(), &session::Watches::saveFailed);
    QVERIFY(watches->add(search(u"甲"_s), u"甲"_s));
    QVERIFY(watches->add(search(u"乙"_s), u"乙"_s));
    watches->rename(1, u"我的乙"_s);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.constFirst().at(0).toString(), session::watchListPath(inTheWay));
    QVERIFY(!failed.constFirst().at(1).toString().isEmpty());
    QCOMPARE(watches->list().watches().size(), 2);
}

QTEST_GUILESS_MAIN(TestWatches)
#include "tst_watches.moc"
