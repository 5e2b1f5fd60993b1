// The catalogue script through real HTTP: framing, paging, both search fields, odd texts,
// and the answers to requests that are not valid queries.

#include "service_fixture.h"

#include <QList>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace servicetest;
using namespace Qt::StringLiterals;
using service::CatalogueRecord;

namespace {

// Reads the bytes as UTF-8, so that a failed QCOMPARE prints readable Chinese. Bytes that are not
// valid UTF-8 turn into replacement characters, so two different invalid texts can compare equal
// here.
QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// In C++20 a u8 literal is an array of char8_t, which does not convert to std::string by itself.
// The bytes are taken over unchanged, up to the first NUL.
std::string u8(const char8_t *text)
{
    return std::string(reinterpret_cast<const char *>(text));
}

// The remark and the download link are built from the id, so a field delivered with the wrong
// record shows up in a comparison.
CatalogueRecord record(std::int64_t id, const char8_t *category, const char8_t *title,
                       std::string updateTime)
{
    CatalogueRecord r;
    r.id = id;
    r.category = u8(category);
    r.title = u8(title);
    r.remark = u8(u8"备注") + std::to_string(id);
    r.updateTime = std::move(updateTime);
    r.downloadField = u8(u8"HTTP下载/*/http://dl.example.com/") + std::to_string(id) + ".zip/**/";
    return r;
}

// 45 records: eight with chosen texts, 37 fillers in three categories. Update times repeat,
// so that the id decides the order among equal times.
std::vector<CatalogueRecord> testCatalogue()
{
    // Several totals and id lists in the data tables below are counted from these titles and
    // categories, so a changed or added record means recounting them. Records 4 and 5 share an
    // update time, as do 7 and 8, which is why searches that find the last two expect 8 before 7.
    std::vector<CatalogueRecord> records = {
        record(1, u8"电影-动作", u8"《长夜追凶》国语中字 1080P", "2024-03-01 08:00:00"),
        record(2, u8"电视剧-喜剧", u8"谁是凶手?第2季?", "2024-02-11 10:30:00"),
        record(3, u8"视频教程", u8"C++ 从入门到精通 100%", "2023-12-24 23:59:59"),
        record(4, u8"源码", u8"a b 测试", "2023-05-05 10:00:00"),
        record(5, u8"电子书", u8"表情😀与𠀀字", "2023-05-05 10:00:00"),
        record(6, u8"源码", u8"Under_score", "2023-05-06 10:00:00"),
        record(7, u8"网游-角色扮演", u8"仙剑世界 OL", "2023-05-07 10:00:00"),
        record(8, u8"单机-角色扮演", u8"仙剑奇侠传 中文硬盘版", "2023-05-07 10:00:00"),
    };
    // Holds the marker's letters without the closing "?", plus loose question marks in ASCII and
    // full width. None of these is the whole marker "?TtbBa?", so the text must reach the client
    // unchanged.
    records[1].remark = u8(u8"问号?TtbBa不是标记，?也不是");
    records[1].downloadField = u8(
        u8"磁力链接/*/magnet:?xt=urn:btih:ABCDEF&dn=x/**/电驴下载/*/ed2k://|file|a.mkv|1|AB|//**/");
    const std::array<const char8_t *, 3> fillerCategories = {u8"电影-喜剧", u8"电视剧-言情",
                                                             u8"手机游戏-休闲益智"};
    // The category goes by k % 3, which gives 13, 12 and 12 fillers. With record 1, the first
    // category brings the total for 电影 to 14; with record 2, it does the same for 喜剧.
    for (int k = 0; k < 37; ++k) {
        std::array<char, 32> time{};
        // 17 and 23 have no common factor, so the first 23 fillers fall on 23 different days and
        // the other 14 repeat them. For example, k = 0 and k = 23 both land on day 01, and id 123
        // must then come before id 100.
        std::snprintf(time.data(), time.size(), "2023-05-%02d 10:00:00", 1 + (k * 17) % 23);
        records.push_back(record(100 + k, fillerCategories[static_cast<std::size_t>(k % 3)],
                                 u8"填充记录", time.data()));
        // Titles run from 填充记录0 to 填充记录36. A search for 填充记录1 therefore finds k = 1 and k = 10 to
        // 19, eleven records.
        records.back().title += std::to_string(k);
    }
    return records;
}

// The records of `all` in the order the service promises: newest first, then higher id first.
std::vector<CatalogueRecord> newestFirst(std::vector<CatalogueRecord> all)
{
    // Update times are fixed-width text from year down to second, so comparing them as strings
    // puts them in order of time. The ids are unique, so no two records tie and the result is
    // fully determined.
    std::sort(all.begin(), all.end(), [](const CatalogueRecord &a, const CatalogueRecord &b) {
        return a.updateTime != b.updateTime ? a.updateTime > b.updateTime : a.id > b.id;
    });
    return all;
}

QList<qint64> idsOf(const Body &body)
{
    QList<qint64> ids;
    // A record with the wrong number of fields becomes -1, an id that no test record has. The
    // comparison then fails visibly instead of reading past the end of the fields.
    for (const auto &fields : body.records)
        ids.append(fields.size() == 6 ? std::stoll(fields[5]) : -1);
    return ids;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot's _data function first to
// get its rows. The tests share one running service and send it nothing but reads, so none depends
// on what another left behind. A test that needs other records or another page size starts a
// service of its own.
class TestCatalogueProtocol final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void recordFieldsInOrder();
    void pageArithmetic_data();
    void pageArithmetic();
    void pagesPartitionTheResult();
    void search_data();
    void search();
    void emptyResultIsTheTrailerAlone();
    void questionMarksInsideFields();
    void framingTextInStoredFieldsIsNeutralised();
    void badInput_data();
    void badInput();
    void otherPathsAreNotFound_data();
    void otherPathsAreNotFound();
    void demoPages_data();
    void demoPages();
    void concurrentRequests();
    void portInUseIsRefused();

private:
    // Kept beside the service because the tests work out the expected order and field texts from
    // it.
    std::vector<CatalogueRecord> m_records;
    std::unique_ptr<RunningService> m_service;
};

void TestCatalogueProtocol::initTestCase()
{
    m_records = testCatalogue();
    m_service = std::make_unique<RunningService>(m_records);
    // When a check fails in initTestCase, Qt Test skips the test functions, so they can use
    // m_service without checking it again.
    QVERIFY2(m_service->isReady(), m_service->error().c_str());
}

void TestCatalogueProtocol::cleanupTestCase()
{
    m_service.reset();
}

// Each record is six fields in the order category, title, remark, update time, download
// field, id; the body is UTF-8 text/plain.
void TestCatalogueProtocol::recordFieldsInOrder()
{
    const Reply reply = get(m_service->port(), catalogueTarget("page=1"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(qs(reply.contentType), QStringLiteral("text/plain; charset=utf-8"));
    const Body body = readBody(reply.body);
    const std::vector<CatalogueRecord> expected = newestFirst(m_records);
    // A failed QCOMPARE returns from the test at once, so this check and the one on the field
    // count also guard the indexing that follows them.
    QCOMPARE(body.records.size(), std::size_t(20));
    for (std::size_t i = 0; i < body.records.size(); ++i) {
        const auto &fields = body.records[i];
        QCOMPARE(fields.size(), std::size_t(6));
        QCOMPARE(qs(fields[0]), qs(expected[i].category));
        QCOMPARE(qs(fields[1]), qs(expected[i].title));
        QCOMPARE(qs(fields[2]), qs(expected[i].remark));
        QCOMPARE(qs(fields[3]), qs(expected[i].updateTime));
        QCOMPARE(qs(fields[4]), qs(expected[i].downloadField));
        QCOMPARE(qs(fields[5]), QString::number(expected[i].id));
    }
    // Nothing after the page count.
    QVERIFY(reply.body.ends_with("?TtbBa?45?3"));
}

void TestCatalogueProtocol::pageArithmetic_data()
{
    QTest::addColumn<qint64>("pageSize");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("firstIndex"); // into the newest-first order
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("pageCount");

    QTest::newRow("first") << qint64(20) << QByteArray("1") << 0 << 20 << u"3"_s;
    QTest::newRow("middle") << qint64(20) << QByteArray("2") << 20 << 20 << u"3"_s;
    QTest::newRow("last, partly filled") << qint64(20) << QByteArray("3") << 40 << 5 << u"3"_s;
    QTest::newRow("just past the end") << qint64(20) << QByteArray("4") << 0 << 0 << u"3"_s;
    // The offset of this page, 2147483646 * 20, no longer fits in 32 bits. The two rows with
    // longer numbers do not even fit in 64 bits, and must still count as ordinary pages outside
    // the result, not as errors.
    QTest::newRow("far past the end") << qint64(20) << QByteArray("2147483647") << 0 << 0 << u"3"_s;
    QTest::newRow("beyond 64 bits")
        << qint64(20) << QByteArray("99999999999999999999999") << 0 << 0 << u"3"_s;
    QTest::newRow("zero") << qint64(20) << QByteArray("0") << 0 << 0 << u"3"_s;
    QTest::newRow("negative") << qint64(20) << QByteArray("-2") << 0 << 0 << u"3"_s;
    QTest::newRow("below 64 bits")
        << qint64(20) << QByteArray("-99999999999999999999999") << 0 << 0 << u"3"_s;
    QTest::newRow("leading zeros") << qint64(20) << QByteArray("002") << 20 << 20 << u"3"_s;
    QTest::newRow("size 7, first") << qint64(7) << QByteArray("1") << 0 << 7 << u"7"_s;
    // Six full pages of 7 cover indexes 0 to 41, so page 7 starts at 42 and holds the remaining 3.
    QTest::newRow("size 7, last") << qint64(7) << QByteArray("7") << 42 << 3 << u"7"_s;
    QTest::newRow("size 45, one page") << qint64(45) << QByteArray("1") << 0 << 45 << u"1"_s;
    QTest::newRow("size 1, page 45") << qint64(1) << QByteArray("45") << 44 << 1 << u"45"_s;
}

// Pages hold page-size records, the last one the rest; any page outside the result is an
// empty page that still carries the total and the page count.
void TestCatalogueProtocol::pageArithmetic()
{
    QFETCH(qint64, pageSize);
    QFETCH(QByteArray, page);
    QFETCH(int, firstIndex);
    QFETCH(int, count);
    QFETCH(QString, pageCount);

    std::unique_ptr<RunningService> sized;
    int port = m_service->port();
    // The shared service runs at the default page size of 20. Any other size needs a second
    // service over the same records, which lives until the end of this row.
    if (pageSize != 20) {
        sized = std::make_unique<RunningService>(m_records, pageSize);
        QVERIFY2(sized->isReady(), sized->error().c_str());
        port = sized->port();
    }
    const Reply reply = get(port, catalogueTarget("page=" + page.toStdString()));
    QCOMPARE(reply.status, 200);
    const Body body = readBody(reply.body);
    QVERIFY(body.hasTrailer);
    QCOMPARE(qs(body.total), u"45"_s);
    QCOMPARE(qs(body.pageCount), pageCount);

    const std::vector<CatalogueRecord> order = newestFirst(m_records);
    QList<qint64> expected;
    // Rows for pages outside the result have a count of 0, so the loop adds nothing and the page
    // must come back without records.
    for (int i = firstIndex; i < firstIndex + count; ++i)
        expected.append(order[static_cast<std::size_t>(i)].id);
    QCOMPARE(idsOf(body), expected);
}

// Walking the pages of a search meets every matching record exactly once.
void TestCatalogueProtocol::pagesPartitionTheResult()
{
    QList<qint64> seen;
    QString pageCount;
    // The text 记录 is in the title of the 37 fillers and of no other record, which makes pages of
    // 20 and 17. The page count is checked after the loop, so that stopping at page 2 is known to
    // cover the whole result.
    for (int page = 1; page <= 2; ++page) {
        const Reply reply =
            get(m_service->port(), catalogueTarget("page=" + std::to_string(page) +
                                                   "&q=" + percentEncode(u8(u8"记录")) + "&t=1"));
        const Body body = readBody(reply.body);
        QCOMPARE(qs(body.total), u"37"_s);
        pageCount = qs(body.pageCount);
        seen += idsOf(body);
    }
    QCOMPARE(pageCount, u"2"_s);
    QCOMPARE(seen.size(), 37);
    // 37 ids in the list and 37 in the set mean that none came twice. As they are also all 100 or
    // higher, they can be nothing but the 37 fillers.
    QCOMPARE(QSet<qint64>(seen.begin(), seen.end()).size(), 37);
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](qint64 id) { return id >= 100; }));
}

void TestCatalogueProtocol::search_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QList<qint64>>("ids"); // newest first; empty: only the total is checked

    auto row = [](const char *name, const std::string &query, const char *total,
                  QList<qint64> ids) {
        QTest::newRow(name) << QByteArray::fromStdString(query) << QString::fromLatin1(total)
                            << ids;
    };
    // Encodes the whole text, so characters such as "%", "+" and "?" arrive as part of the search
    // text and not as query syntax. Rows that test the decoding itself spell out their query by
    // hand.
    auto q = [](const char8_t *text) { return "&q=" + percentEncode(u8(text)); };

    row("empty text, category", "page=1&q=&t=0", "45", {});
    row("empty text, title", "page=1&q=&t=1", "45", {});
    row("branch word finds its categories", "page=1" + q(u8"电影") + "&t=0", "14", {});
    row("branch-category text", "page=1" + q(u8"电影-动作") + "&t=0", "1", {1});
    row("category word in two branches", "page=1" + q(u8"喜剧") + "&t=0", "14", {});
    row("online-game prefix", "page=1" + q(u8"网游") + "&t=0", "1", {7});
    row("single-player prefix", "page=1" + q(u8"单机") + "&t=0", "1", {8});
    // Both records have the same update time, so the higher id comes first.
    row("shared genre", "page=1" + q(u8"角色扮演") + "&t=0", "2", {8, 7});
    row("no t means category", "page=1" + q(u8"网游"), "1", {7});
    row("category text is not looked for in titles", "page=1" + q(u8"电影") + "&t=1", "0", {});
    row("title text is not looked for in categories", "page=1" + q(u8"长夜") + "&t=0", "0", {});
    row("title, two characters", "page=1" + q(u8"仙剑") + "&t=1", "2", {8, 7});
    row("title, three or more characters", "page=1" + q(u8"仙剑世界") + "&t=1", "1", {7});
    row("title, one character", "page=1" + q(u8"夜") + "&t=1", "1", {1});
    row("title in brackets", "page=1" + q(u8"《长夜追凶》") + "&t=1", "1", {1});
    row("ASCII letters ignore case", "page=1" + q(u8"under_SCORE") + "&t=1", "1", {6});
    row("escaped plus is a plus", "page=1&q=c%2B%2B&t=1", "1", {3});
    row("escaped plus, two characters", "page=1&q=C%2B&t=1", "1", {3});
    // Finds "a b 测试" when "+" is decoded to a space. Left as a plus it would find nothing, since
    // no title contains "a+b".
    row("bare plus is a space", "page=1&q=a+b&t=1", "1", {4});
    row("percent sign is literal", "page=1" + q(u8"100%") + "&t=1", "1", {3});
    // As an SQL LIKE wildcard this would match all 45 titles; taken literally it is in one. The
    // underscore row works the same way, as a wildcard "_" would match any title that is not
    // empty.
    row("lone percent sign", "page=1" + q(u8"%") + "&t=1", "1", {3});
    row("underscore is literal", "page=1" + q(u8"_") + "&t=1", "1", {6});
    row("question mark in a title", "page=1" + q(u8"第2季?") + "&t=1", "1", {2});
    row("four-byte character", "page=1" + q(u8"😀") + "&t=1", "1", {5});
    row("four-byte characters, trigram", "page=1" + q(u8"😀与𠀀") + "&t=1", "1", {5});
    // Two titles contain 仙剑 but neither has a quote after it, so a total of 0 shows that the quote
    // is searched for and not dropped or read as syntax.
    row("quote in the text", "page=1" + q(u8"仙剑\"") + "&t=1", "0", {});
    row("lower-case escapes", "page=1&q=%e4%bb%99%e5%89%91&t=1", "2", {8, 7});
    // Text cut off at the NUL would be the empty search, which finds all 45 records, so 0 shows
    // that the byte counts as part of the text.
    row("NUL matches nothing", "page=1&q=%00&t=1", "0", {});
    row("longer than every title", "page=1" + q(u8"填充记录填充记录填充记录") + "&t=1", "0", {});
    row("title numbers", "page=1" + q(u8"填充记录1") + "&t=1", "11", {});
}

// Category (t=0 or no t) and title (t=1) are searched for the text anywhere inside them.
void TestCatalogueProtocol::search()
{
    QFETCH(QByteArray, query);
    QFETCH(QString, total);
    QFETCH(QList<qint64>, ids);

    const Reply reply = get(m_service->port(), catalogueTarget(query.toStdString()));
    QCOMPARE(reply.status, 200);
    const Body body = readBody(reply.body);
    QVERIFY(body.hasTrailer);
    QCOMPARE(qs(body.total), total);
    const qint64 count = total.toLongLong();
    // Rounds up to whole pages of 20: a total of 0 gives 0 pages, 1 and 14 give 1, and 45 gives 3.
    QCOMPARE(qs(body.pageCount), QString::number((count + 19) / 20));
    QCOMPARE(qint64(body.records.size()), std::min<qint64>(count, 20));
    // Rows expecting no records need no list either, as the record count above already has to be
    // 0.
    if (!ids.isEmpty())
        QCOMPARE(idsOf(body), ids);
}

// A result without records is the trailer alone.
void TestCatalogueProtocol::emptyResultIsTheTrailerAlone()
{
    const Reply reply = get(
        m_service->port(), catalogueTarget("page=1&q=" + percentEncode(u8(u8"没有这个")) + "&t=0"));
    QCOMPARE(reply.status, 200);
    // Compares the whole body, so not even a separator may come before the trailer. The page count
    // of an empty result is 0, not 1.
    QCOMPARE(qs(reply.body), u"?TtbBa?0?0"_s);
}

// "?" is ordinary text inside fields; only the whole marker is special.
void TestCatalogueProtocol::questionMarksInsideFields()
{
    const Reply reply = get(m_service->port(),
                            catalogueTarget("page=1&q=" + percentEncode(u8(u8"凶手?")) + "&t=1"));
    const Body body = readBody(reply.body);
    QCOMPARE(body.records.size(), std::size_t(1));
    // Title, remark and download field of this record all contain question marks. They are
    // compared in full, and the trailer after them must still read as one record on one page.
    QCOMPARE(qs(body.records[0][1]), qs(m_records[1].title));
    QCOMPARE(qs(body.records[0][2]), qs(m_records[1].remark));
    QCOMPARE(qs(body.records[0][4]), qs(m_records[1].downloadField));
    QCOMPARE(qs(body.total), u"1"_s);
    QCOMPARE(qs(body.pageCount), u"1"_s);
}

// A stored text holding the framing characters or the marker cannot shift the fields or
// the trailer that the client reads.
void TestCatalogueProtocol::framingTextInStoredFieldsIsNeutralised()
{
    // Sent as it is, U+0001 would start a new record inside the title, U+0002 would start a new
    // field, and the marker would end the records early with a false total and page count of 9.
    CatalogueRecord odd = record(9, u8"源码", u8"坏\x01标题\x02?TtbBa?9?9", "2024-01-01 00:00:00");
    odd.remark = "?TtbBa?";
    // A service of its own keeps this record out of the shared catalogue, whose totals the other
    // tests count on.
    RunningService service({odd});
    QVERIFY2(service.isReady(), service.error().c_str());
    const Body body = readBody(get(service.port(), catalogueTarget("page=1")).body);
    QCOMPARE(body.records.size(), std::size_t(1));
    QCOMPARE(body.records[0].size(), std::size_t(6));
    QCOMPARE(qs(body.records[0][5]), u"9"_s);
    QCOMPARE(qs(body.total), u"1"_s);
    QCOMPARE(qs(body.pageCount), u"1"_s);
    // Each framing character is replaced by a space, and the marker is broken by making its first
    // "?" full width. The later question marks stay as they were, since without that first one
    // they form no marker.
    QCOMPARE(qs(body.records[0][1]), qs(u8(u8"坏 标题 ？TtbBa?9?9")));
}

void TestCatalogueProtocol::badInput_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("status");
    // For 200: the total of the empty or full result the request stands for.
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("records");

    auto bad = [](const char *name, const std::string &query) {
        // The empty total and the 0 are placeholders, because badInput() does not compare them
        // when the status is 400.
        QTest::newRow(name) << QByteArray::fromStdString(query) << 400 << QString() << 0;
    };
    auto fine = [](const char *name, const std::string &query, const char *total, int records) {
        QTest::newRow(name) << QByteArray::fromStdString(query) << 200 << QString::fromLatin1(total)
                            << records;
    };

    // The last escape has a single hex digit before the "&" that ends the value, so it must not
    // borrow a character from the next parameter.
    bad("escape cut short", "page=1&q=%E7%94%B&t=0");
    bad("escape at the end", "page=1&q=%&t=0");
    bad("escape with non-hex digits", "page=1&q=%ZZ&t=0");
    bad("escape in page", "page=%3&t=0");
    bad("invalid UTF-8 byte", "page=1&q=%FF&t=1");
    // C0 AF is a two-byte spelling of "/", which UTF-8 allows in its one-byte form alone. The next
    // row encodes the surrogate U+D800, and the row with F4 90 80 80 stands for U+110000, just
    // past the last code point.
    bad("overlong UTF-8", "page=1&q=%C0%AF&t=1");
    bad("UTF-16 surrogate in UTF-8", "page=1&q=%ED%A0%80&t=1");
    bad("truncated UTF-8 sequence", "page=1&q=%E7%94&t=1");
    bad("code point above U+10FFFF", "page=1&q=%F4%90%80%80&t=1");
    bad("non-numeric page", "page=abc");
    bad("empty page", "page=&q=");
    bad("fractional page", "page=1.5");
    bad("page with a sign", "page=%2B1");
    // The bare plus decodes to a space, so the value is " 1". The row above sends an escaped plus,
    // which stays a plus. Neither may be trimmed or read as 1.
    bad("page with a space", "page=+1");
    bad("page in hexadecimal", "page=0x10");
    bad("field 3", "page=1&q=a&t=3");
    bad("empty field", "page=1&q=a&t=");
    bad("field as a word", "page=1&q=a&t=title");
    bad("repeated page", "page=1&page=2");
    bad("repeated q", "page=1&q=a&q=b");
    bad("repeated t", "page=1&t=0&t=1");
    // %70 is "p", so this repeats page under another spelling. Keys have to be decoded before they
    // are checked for repeats.
    bad("repeated key, escaped", "page=1&%70age=2");
    bad("q over 1 KiB", "page=1&q=" + std::string(1025, 'a') + "&t=1");
    // 342 characters of three bytes each are 1026 bytes, just over the limit of 1024. The limit
    // thus counts bytes of UTF-8, not characters.
    bad("CJK q over 1 KiB", "page=1&q=" + percentEncode([] {
                                std::string text;
                                for (int i = 0; i < 342; ++i)
                                    text += u8(u8"剑");
                                return text;
                            }()) +
                                "&t=1");

    // The longest text still accepted. Its total is 0 because no title contains it, which still
    // counts as a valid answer.
    fine("q of exactly 1 KiB", "page=1&q=" + std::string(1024, 'a') + "&t=1", "0", 0);
    // The broken escape %GG is in a key the service does not know, and must not turn the request
    // into a 400. The answer is page 2, with a full 20 records.
    fine("unknown keys are ignored", "page=2&foo=bar&x&=y&%GG=1", "45", 20);
    fine("no query at all", "", "45", 20);
    fine("only ampersands", "&&&", "45", 20);
    fine("key without value is empty", "page=1&q&t=1", "45", 20);
    fine("zero page", "page=0", "45", 0);
    fine("negative page", "page=-1&q=&t=0", "45", 0);
    // This is 2 to the power of 64, one more than an unsigned 64-bit number can hold.
    fine("huge page", "page=18446744073709551616", "45", 0);
}

// Requests that cannot be a query get 400 and a short plain text; the others get a valid
// page. Nothing is ever a server error.
void TestCatalogueProtocol::badInput()
{
    QFETCH(QByteArray, query);
    QFETCH(int, status);
    QFETCH(QString, total);
    QFETCH(int, records);

    // The row with an empty query asks for the bare script path, which covers a request that has
    // no query part.
    const std::string target =
        query.isEmpty() ? std::string(service::scriptPath) : catalogueTarget(query.toStdString());
    const Reply reply = get(m_service->port(), target);
    QCOMPARE(reply.status, status);
    QCOMPARE(qs(reply.contentType), u"text/plain; charset=utf-8"_s);
    const Body body = readBody(reply.body);
    if (status == 400) {
        // Without a trailer the client cannot mistake the refusal for a page with no records.
        QVERIFY(!body.hasTrailer);
        QVERIFY(!reply.body.empty());
        QVERIFY(reply.body.size() < 200);
    } else {
        QVERIFY(body.hasTrailer);
        QCOMPARE(qs(body.total), total);
        QCOMPARE(int(body.records.size()), records);
    }
}

void TestCatalogueProtocol::otherPathsAreNotFound_data()
{
    QTest::addColumn<QByteArray>("target");
    // Each row is close to a path the service answers, so that matching by prefix, by file name
    // alone or by pattern would be noticed. In the row with "X" for the dot, an unescaped "." in a
    // regular expression would let the path through.
    QTest::newRow("script without folder") << QByteArray("/admin_upload.php?page=1");
    QTest::newRow("folder only") << QByteArray("/qelvo/");
    QTest::newRow("longer name") << QByteArray("/qelvo/admin_upload.phpx?page=1");
    QTest::newRow("dot as any character") << QByteArray("/qelvo/admin_uploadXphp?page=1");
    QTest::newRow("other script") << QByteArray("/qelvo/index.php");
    QTest::newRow("third board page") << QByteArray("/board/3");
    QTest::newRow("trailing slash") << QByteArray("/qelvo/admin_upload.php/?page=1");
}

void TestCatalogueProtocol::otherPathsAreNotFound()
{
    QFETCH(QByteArray, target);
    const Reply reply = get(m_service->port(), target.toStdString());
    QCOMPARE(reply.status, 404);
    QVERIFY(!readBody(reply.body).hasTrailer);
}

void TestCatalogueProtocol::demoPages_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("linksTo");
    QTest::newRow("advertisement") << QByteArray("/gg/mini/domain1123.asp") << QByteArray("/");
    QTest::newRow("message board") << QByteArray("/") << QByteArray("/board/2");
    QTest::newRow("message board, page 2") << QByteArray("/board/2") << QByteArray("/");
}

// The demo pages are complete UTF-8 HTML in Chinese that load nothing from elsewhere, and
// their links lead to pages the service has.
void TestCatalogueProtocol::demoPages()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, linksTo);
    const Reply reply = get(m_service->port(), path.toStdString());
    QCOMPARE(reply.status, 200);
    QCOMPARE(qs(reply.contentType), u"text/html; charset=utf-8"_s);
    const QString html = qs(reply.body);
    QVERIFY(html.startsWith(u"<!DOCTYPE html>"_s));
    QVERIFY(html.contains(u"<meta charset=\"utf-8\">"_s));
    QVERIFY(html.contains(u"留言"_s));
    // Looks for the ways a page could fetch or point to something outside: absolute addresses, src
    // attributes, and imports or url() in style sheets. The text found is used as the failure
    // message.
    for (const QString &outside : {u"http:"_s, u"https:"_s, u"src="_s, u"@import"_s, u"url("_s})
        QVERIFY2(!html.contains(outside), qPrintable(outside));
    QVERIFY(html.contains(u"href=\""_s + QString::fromLatin1(linksTo) + u'"'));
    // Follows the link, so a page that is renamed without updating the links to it fails here.
    QCOMPARE(get(m_service->port(), linksTo.toStdString()).status, 200);
}

// Many clients at once all get the same answers as one client alone.
void TestCatalogueProtocol::concurrentRequests()
{
    std::vector<std::string> targets;
    std::vector<std::string> expected;
    for (int page = 1; page <= 3; ++page) {
        for (const char *query : {"", "&q=%E4%BB%99&t=1", "&q=%E7%94%B5%E5%BD%B1&t=0"}) {
            targets.push_back(catalogueTarget("page=" + std::to_string(page) + query));
            // The nine expected bodies are fetched one after another before any thread starts.
            // From then on both vectors are only read, so the threads can share them without a
            // lock.
            expected.push_back(get(m_service->port(), targets.back()).body);
        }
    }
    std::atomic<int> mismatches = 0;
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 0; i < 30; ++i) {
                // The threads start at different targets and move on by one each time, so
                // different requests overlap. With 30 requests over 9 targets, each thread asks
                // for every target at least three times.
                const std::size_t k = static_cast<std::size_t>(c + i) % targets.size();
                const Reply reply = get(m_service->port(), targets[k]);
                if (reply.status != 200 || reply.body != expected[k])
                    ++mismatches;
            }
        });
    }
    for (std::thread &client : clients)
        client.join();
    QCOMPARE(mismatches.load(), 0);
}

// A second service cannot bind a port that one already listens on (it would otherwise take
// a share of the first one's requests).
void TestCatalogueProtocol::portInUseIsRefused()
{
    // Shares the first service's store and is never set to serve; the test needs nothing from it
    // but the attempt to bind.
    service::CatalogueServer second(*m_service->store(), service::ServerSettings());
    const service::Bound bound = second.bind("127.0.0.1", m_service->port());
    QCOMPARE(bound.port, -1);
    // This is the system's own text for the error on Linux, so the comparison depends on the
    // platform.
    QCOMPARE(bound.failure, std::string("Address already in use"));
    // The refused attempt must leave the first service answering as before.
    QCOMPARE(get(m_service->port(), catalogueTarget("page=1")).status, 200);
}

// Runs the tests without creating a QCoreApplication. A test added here that needs an event loop
// would need another main macro.
QTEST_APPLESS_MAIN(TestCatalogueProtocol)
#include "tst_catalogueprotocol.moc"
