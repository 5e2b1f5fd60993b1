// What protocol 2 adds to the catalogue script, through real HTTP: words, folding, the
// all-fields search, the scope, the orders, the page size, the categories answer with its
// counts, and the answers to keys out of range. The rules themselves (folding, words, title
// keys) are checked as pure functions first.

#include "service_fixture.h"
#include "text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTest>

using namespace servicetest;
using namespace Qt::StringLiterals;
using service::CatalogueRecord;

namespace {

// Checks service::searchFold, searchWords and titleKey directly against tables, then sends
// requests to one service that holds the 33 records of testCatalogue. The expected ids, page
// counts and category tallies are worked out by hand from the texts and times of those records, so
// changing one record can move rows in several tables. Each function ending in _data supplies the
// rows of the test it is named after. Queries are put together with q and scope, which
// percent-encode UTF-8 from u8, and replies are reduced to plain lists and maps by idsOf and
// tallies. The tests only read from the service, so they can run in any order.
std::string u8(const char8_t *text)
{
    return std::string(reinterpret_cast<const char *>(text));
}

// Builds a record whose download field follows from its id, so a caller gives only the texts and
// the time that the searches and orders depend on.
CatalogueRecord record(std::int64_t id, const char8_t *category, const char8_t *title,
                       const char8_t *remark, std::string updateTime)
{
    CatalogueRecord r;
    r.id = id;
    r.category = u8(category);
    r.title = u8(title);
    r.remark = u8(remark);
    r.updateTime = std::move(updateTime);
    r.downloadField = "HTTP/*/http://dl.example.com/" + std::to_string(id) + ".zip/**/";
    return r;
}

// Eight records with chosen texts and 25 fillers in a category of their own.
std::vector<CatalogueRecord> testCatalogue()
{
    // The times put these eight, newest first, in the order 1, 2, 3, 6, 4, 5, 8, 7. That differs
    // from the id order, so sorting by id instead of time would show; 7 and 8 share one time to
    // test the tie.
    std::vector<CatalogueRecord> records = {
        record(1, u8"电影-动作", u8"《长夜追凶》国语中字 1080P", u8"动作片，高清",
               "2024-03-01 08:00:00"),
        record(2, u8"网游-角色扮演", u8"仙剑外传 客户端 v8.6.8775", u8"经典网游",
               "2024-02-01 08:00:00"),
        record(3, u8"单机-角色扮演", u8"仙剑奇侠传 中文硬盘版", u8"单机游戏，怀旧",
               "2024-01-01 08:00:00"),
        record(4, u8"电脑软件-聊天工具", u8"ＡＢＣ聊天 １.0 全角版", u8"Full width",
               "2023-12-01 08:00:00"),
        record(5, u8"电影-爱情", u8"【合集】爱在黎明 4K", u8"客户端 无需", "2023-11-01 08:00:00"),
        record(6, u8"电影", u8"“Zebra” 纪录片", u8"", "2023-12-15 08:00:00"),
        record(7, u8"电影-动作", u8"abc 动作 合集", u8"仙剑 彩蛋", "2023-09-01 08:00:00"),
        record(8, u8"源码", u8"\"Quoted\" 源码 100%", u8"c++", "2023-09-01 08:00:00"),
    };
    // Ids 100 to 124 with times from the 1st to the 25th of January 2022, older than every record
    // above. The number added to the title keeps the fillers apart when ordered by title.
    for (int k = 0; k < 25; ++k) {
        std::array<char, 32> time{};
        // The text takes 19 characters and a terminating null, well within the 32 of the buffer.
        std::snprintf(time.data(), time.size(), "2022-01-%02d 10:00:00", 1 + k);
        records.push_back(record(100 + k, u8"电视剧-言情", u8"填充记录", u8"填充", time.data()));
        records.back().title += std::to_string(k);
    }
    return records;
}

// The id is the sixth field of a record. A record with another number of fields becomes -1, which
// is in no expected list, so the comparison fails instead of reading past the end.
QList<qint64> idsOf(const Body &body)
{
    QList<qint64> ids;
    for (const auto &fields : body.records)
        ids.append(fields.size() == 6 ? std::stoll(fields[5]) : -1);
    return ids;
}

// Starts with "&" so that it can follow a key already in the query, as scope does too.
std::string q(const char8_t *text)
{
    return "&q=" + percentEncode(u8(text));
}

std::string scope(const char8_t *text)
{
    return "&scope=" + percentEncode(u8(text));
}

QStringList strings(const std::vector<std::string> &texts)
{
    QStringList out;
    for (const std::string &text : texts)
        out.append(QString::fromStdString(text));
    return out;
}

// The status is not looked at: a body that is no JSON object gives an empty object, whose missing
// values then fail the caller's comparisons.
QJsonObject categoriesJson(int port, const std::string &query)
{
    const Reply reply = get(port, "/qelvo/categories.json" + query);
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply.body)).object();
}

// name -> [records, matches] (matches -1 when the answer has none).
QMap<QString, QList<qint64>> tallies(const QJsonObject &answer)
{
    // Sorted by name, not in the order of the answer, so the order of the categories has to be
    // checked on the raw body.
    QMap<QString, QList<qint64>> out;
    for (const QJsonValue &category : answer.value("categories"_L1).toArray()) {
        const QJsonObject object = category.toObject();
        out.insert(object.value("name"_L1).toString(), {object.value("records"_L1).toInteger(),
                                                        object.value("matches"_L1).toInteger(-1)});
    }
    return out;
}

} // namespace

class TestSearchProtocol final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void folding_data();
    void folding();
    void words_data();
    void words();
    void titleKeys_data();
    void titleKeys();

    void search_data();
    void search();
    void pageSize_data();
    void pageSize();
    void keysOutOfRange_data();
    void keysOutOfRange();

    void categoriesOfTheCatalogue();
    void categoriesOfASearch_data();
    void categoriesOfASearch();
    void categoriesAnswerIsTagged();

private:
    std::unique_ptr<RunningService> m_service;
};

void TestSearchProtocol::initTestCase()
{
    m_service = std::make_unique<RunningService>(testCatalogue());
    QVERIFY2(m_service->isReady(), m_service->error().c_str());
}

void TestSearchProtocol::cleanupTestCase()
{
    m_service.reset();
}

void TestSearchProtocol::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ASCII upper case") << u"PyThOn"_s << u"python"_s;
    QTest::newRow("full-width letters") << u"ＡＢＣｄ"_s << u"abcd"_s;
    QTest::newRow("full-width digits and signs") << u"１＋１＝２！"_s << u"1+1=2!"_s;
    // Full-width forms lie 0xFEE0 above their ASCII counterparts: U+FF5E becomes 0x7E. This is the
    // upper end of the range that is folded.
    QTest::newRow("full-width tilde, the last form") << u"～"_s << u"~"_s;
    // This space, U+3000, lies outside that range and needs a rule of its own; splitting into
    // words depends on it.
    QTest::newRow("ideographic space") << u"仙剑　客户端"_s << u"仙剑 客户端"_s;
    // Only ASCII letters lose their case: "Ä" stays a capital.
    QTest::newRow("CJK and other letters stay") << u"仙剑Ää《》"_s << u"仙剑Ää《》"_s;
    // These characters share the Unicode block of the full-width forms but come after U+FF5E, so a
    // range taken too wide would garble them.
    QTest::newRow("half-width katakana stays") << u"ｶﾀ"_s << u"ｶﾀ"_s;
}

// Stored texts and search words are folded alike: ASCII case and full-width forms.
void TestSearchProtocol::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(QString::fromStdString(service::searchFold(text.toStdString())), folded);
}

void TestSearchProtocol::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("one word") << u"仙剑"_s << QStringList{u"仙剑"_s};
    QTest::newRow("two words") << u"仙剑 客户端"_s << QStringList{u"仙剑"_s, u"客户端"_s};
    QTest::newRow("ideographic space splits")
        << u"仙剑　客户端"_s << QStringList{u"仙剑"_s, u"客户端"_s};
    QTest::newRow("runs of spaces") << u"  a   b  "_s << QStringList{u"a"_s, u"b"_s};
    // The text holds a space, so its quotes group words rather than being part of them.
    QTest::newRow("quoted words keep their space")
        << u"\"仙剑 online\" 2"_s << QStringList{u"仙剑 online"_s, u"2"_s};
    QTest::newRow("open quote runs to the end") << u"a \"b c"_s << QStringList{u"a"_s, u"b c"_s};
    // A text without spaces is matched exactly as before: its quotes are its own.
    QTest::newRow("no space: quotes are text") << u"\"引号\""_s << QStringList{u"\"引号\""_s};
    // Folding makes "A" equal to "a"; the first occurrence keeps its place.
    QTest::newRow("repeated word once") << u"a b A"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("folded first") << u"ＡＢＣ abc"_s << QStringList{u"abc"_s};
    QTest::newRow("only spaces") << u"   "_s << QStringList{};
    // The space between the pairs makes these quotes grouping ones, and the empty words they
    // enclose are dropped.
    QTest::newRow("empty quotes") << u"\"\" \"\""_s << QStringList{};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestSearchProtocol::words()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    // Compares the order as well as the words.
    QCOMPARE(strings(service::searchWords(text.toStdString())), words);
}

void TestSearchProtocol::titleKeys_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("key");
    // Only marks before the first other character go; the closing mark inside the title stays.
    QTest::newRow("book title marks") << u"《长夜》2019"_s << u"长夜》2019"_s;
    QTest::newRow("lenticular brackets") << u"【合集】爱"_s << u"合集】爱"_s;
    QTest::newRow("corner brackets and quotes") << u"「“「Ab”"_s << u"ab”"_s;
    QTest::newRow("ASCII punctuation and spaces") << u"  \"[(Zebra)]"_s << u"zebra)]"_s;
    // The full-width quote has to be folded, or recognised as it is, for it to be dropped as a
    // leading mark.
    QTest::newRow("full-width forms fold") << u"＂ＡＢＣ"_s << u"abc"_s;
    QTest::newRow("digits are kept") << u"123 abc"_s << u"123 abc"_s;
    // A title of marks alone leaves an empty key.
    QTest::newRow("nothing but marks") << u"《》!?"_s << QString();
}

// Titles are ordered by their text without leading brackets and marks, case folded.
void TestSearchProtocol::titleKeys()
{
    QFETCH(QString, title);
    QFETCH(QString, key);
    QCOMPARE(QString::fromStdString(service::titleKey(title.toStdString())), key);
}

void TestSearchProtocol::search_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QList<qint64>>("ids"); // the whole result, in its order

    // Every query asks for page 1; search() adds a size of 100, which holds all 33 records, so one
    // reply shows the whole result.
    auto row = [](const char *name, const std::string &query, QList<qint64> ids) {
        QTest::newRow(name) << QByteArray::fromStdString("page=1" + query) << ids;
    };
    // Words: every one, anywhere, in any order.
    row("two title words", q(u8"仙剑 客户端") + "&t=1", {2});
    row("two title words, other order", q(u8"客户端 仙剑") + "&t=1", {2});
    // Without a space this is one word, and in the title of record 2 other characters stand
    // between its two halves.
    row("one word without the space", q(u8"仙剑客户端") + "&t=1", {});
    row("ideographic space", q(u8"仙剑　客户端") + "&t=1", {2});
    // Record 2 has the second word only in its category and remark, which a title search does not
    // read.
    row("one word missing", q(u8"仙剑 网游") + "&t=1", {});
    row("quoted words stay together", q(u8"\"外传 客户端\" v8") + "&t=1", {2});
    // The title of record 2 holds both words but not next to each other, so the quoted text is not
    // found.
    row("quoted words apart do not match", q(u8"\"仙剑 客户端\"") + "&t=1", {});
    row("quote left open", q(u8"仙剑 \"客户端 v8") + "&t=1", {2});
    row("one word as before", q(u8"仙剑") + "&t=1", {2, 3});
    row("quotes of a word without spaces are text", q(u8"\"quoted\"") + "&t=1", {8});
    // Folding.
    row("ASCII finds full-width", q(u8"abc") + "&t=1", {4, 7});
    row("full-width finds ASCII", q(u8"ＡＢＣ") + "&t=1", {4, 7});
    // The stored title mixes a full-width digit with ASCII ".0"; both sides fold to "1.0".
    row("full-width digit", q(u8"１.0") + "&t=1", {4});
    row("upper case finds lower", q(u8"ZEBRA") + "&t=1", {6});
    // Category words.
    row("category words", q(u8"电影 动作") + "&t=0", {1, 7});
    row("category words, other order", q(u8"动作 电影") + "&t=0", {1, 7});
    row("category words, one missing", q(u8"电影 角色") + "&t=0", {});
    // All fields: each word in the title, the remark or the category.
    row("all fields, title and category", q(u8"仙剑 网游") + "&t=2", {2});
    // Record 7 matches through its remark alone and comes last as the oldest of the three.
    row("all fields, title or remark", q(u8"仙剑") + "&t=2", {2, 3, 7});
    // The plus signs reach the service only because q encodes them; a bare "+" in a query means a
    // space.
    row("all fields, remark only", q(u8"c++") + "&t=2", {8});
    row("title field misses the remark", q(u8"c++") + "&t=1", {});
    row("all fields, title or remark of another", q(u8"客户端") + "&t=2", {2, 5});
    row("all fields, word in a category", q(u8"聊天工具") + "&t=2", {4});
    row("all fields, nothing", q(u8"没有这个") + "&t=2", {});
    // Scope.
    row("branch scope", scope(u8"电影"), {1, 6, 5, 7});
    row("category scope", scope(u8"电影-动作"), {1, 7});
    // A scope has to name a whole category or a whole branch; the beginning of a name selects
    // nothing.
    row("scope, part of a name", scope(u8"电影-动"), {});
    row("scope naming no category", scope(u8"没有"), {});
    row("scope with title words", scope(u8"电影") + q(u8"合集") + "&t=1", {5, 7});
    row("scope with all fields", scope(u8"电影") + q(u8"仙剑") + "&t=2", {7});
    row("scope with category words", scope(u8"单机") + q(u8"角色") + "&t=0", {3});
    // Orders.
    row("newest", scope(u8"电影") + "&order=newest", {1, 6, 5, 7});
    row("oldest", scope(u8"电影") + "&order=oldest", {7, 5, 6, 1});
    // The keys begin with "abc", "zebra", "合集" and "长夜" once the leading marks are gone, and sort
    // by code point: ASCII first, then U+5408 before U+957F. Unstripped brackets would change this
    // order.
    row("title", scope(u8"电影") + "&order=title", {7, 6, 5, 1});
    row("title descending", scope(u8"电影") + "&order=title-desc", {1, 5, 6, 7});
    row("category", q(u8"角色扮演") + "&t=0&order=category", {3, 2});
    row("category descending", q(u8"角色扮演") + "&t=0&order=category-desc", {2, 3});
    // The plain "电影" comes before its own subcategories. Within "电影-动作" the newer record 1
    // precedes 7, although it has the lower id.
    row("category, then newest", scope(u8"电影") + "&order=category", {6, 1, 7, 5});
    // The exact reverse of the row above, times included.
    row("category descending, then oldest", scope(u8"电影") + "&order=category-desc", {5, 7, 1, 6});
    row("title words by category", q(u8"仙剑") + "&t=1&order=category", {3, 2});
    // Records 2 and 3 share their first two characters; the third decides, U+5916 before U+5947.
    row("title words by title", q(u8"仙剑") + "&t=2&order=title", {7, 2, 3});
    // Equal update times: the higher id first, and the reverse for oldest.
    row("equal times, newest", q(u8"c") + "&t=2", {4, 8, 7});
    // Records 7 and 8 have the same time, so only the id can order them; a reversed order has to
    // reverse the tie as well.
    row("equal times, oldest", q(u8"c") + "&t=2&order=oldest", {7, 8, 4});
}

// A record matches when it holds every word in the field; the scope narrows; the order
// orders the whole result.
void TestSearchProtocol::search()
{
    QFETCH(QByteArray, query);
    QFETCH(QList<qint64>, ids);
    const Reply reply = get(m_service->port(), catalogueTarget(query.toStdString() + "&size=100"));
    QCOMPARE(reply.status, 200);
    const Body body = readBody(reply.body);
    // The total comes from the trailer and is counted apart from the records sent, so both are
    // compared.
    QCOMPARE(QString::fromStdString(body.total), QString::number(ids.size()));
    QCOMPARE(idsOf(body), ids);
}

void TestSearchProtocol::pageSize_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("pageCount");
    // All 33 records: 20 a page make 2 pages.
    QTest::newRow("default") << QByteArray("page=1") << 20 << u"2"_s;
    QTest::newRow("smallest") << QByteArray("page=1&size=10") << 10 << u"4"_s;
    // Pages 1 to 3 take 30 of the 33 records and leave 3.
    QTest::newRow("smallest, last page") << QByteArray("page=4&size=10") << 3 << u"4"_s;
    QTest::newRow("largest") << QByteArray("page=1&size=100") << 33 << u"1"_s;
    QTest::newRow("with words") << QByteArray("page=2&q=%E5%A1%AB%E5%85%85&t=1&size=10") << 10
                                << u"3"_s;
    // Five records on page 3 at 10 a page make 25 in all, the number of fillers.
    QTest::newRow("scoped, ordered, deep")
        << QByteArray("page=3&size=10&order=title&scope=%E7%94%B5%E8%A7%86%E5%89%A7") << 5
        << u"3"_s;
}

// The trailer's page count follows the page size asked for.
void TestSearchProtocol::pageSize()
{
    QFETCH(QByteArray, query);
    QFETCH(int, records);
    QFETCH(QString, pageCount);
    const Body body = readBody(get(m_service->port(), catalogueTarget(query.toStdString())).body);
    QCOMPARE(int(body.records.size()), records);
    QCOMPARE(QString::fromStdString(body.pageCount), pageCount);
}

void TestSearchProtocol::keysOutOfRange_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<QString>("reason"); // empty: a page answer

    auto bad = [](const char *name, const std::string &query, const char *reason) {
        QTest::newRow(name) << QByteArray::fromStdString(query) << QString::fromUtf8(reason);
    };
    // The number after each word keeps the words different. Equal words count once, so without it
    // 17 of them would pass as a single word.
    const auto manyWords = [](int count, const char8_t *word) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i > 0 ? " " : "") + u8(word) + std::to_string(i);
        return "&q=" + percentEncode(text);
    };
    bad("field 3", "page=1&q=a&t=3", "t must be 0 (category), 1 (title) or 2 (all fields)");
    bad("unknown order", "page=1&order=random",
        "order must be newest, oldest, title, title-desc, category or category-desc");
    bad("order in capitals", "page=1&order=NEWEST",
        "order must be newest, oldest, title, title-desc, category or category-desc");
    bad("size below 10", "page=1&size=9", "size must be a whole number from 10 to 100");
    bad("size above 100", "page=1&size=101", "size must be a whole number from 10 to 100");
    bad("size not a number", "page=1&size=ten", "size must be a whole number from 10 to 100");
    bad("size negative", "page=1&size=-20", "size must be a whole number from 10 to 100");
    // Twenty digits do not fit into 64 bits; the answer must still be the ordinary reason and not
    // a failed conversion.
    bad("size huge", "page=1&size=99999999999999999999",
        "size must be a whole number from 10 to 100");
    bad("17 words", "page=1&t=1" + manyWords(17, u8"词"), "q has more than 16 words");
    // The words "a0" to "a199" with their spaces take 889 bytes, below the limit of 1024, so it is
    // the number of words that is refused.
    bad("hundreds of words", "page=1&t=2" + manyWords(200, u8"a"), "q has more than 16 words");
    // Far above the limit for q but still below 8 KiB for the whole target, so the reason is given
    // and the request is not turned away as too long.
    bad("4 KiB text", "page=1&t=1&q=" + std::string(4 * 1024, 'a'), "q is longer than 1024 bytes");
    bad("scope too long", "page=1&scope=" + std::string(257, 'a'),
        "scope is longer than 256 bytes");
    // The byte FF occurs nowhere in valid UTF-8.
    bad("scope not UTF-8", "page=1&scope=%FF", "scope is not valid UTF-8");
    bad("scope twice", "page=1&scope=a&scope=b", "repeated key: scope");
    bad("since negative", "page=1&since=-1", "since must be a record id, a whole number from 0");
    bad("since not a number", "page=1&since=1e3",
        "since must be a record id, a whole number from 0");
    bad("since empty", "page=1&since=", "since must be a record id, a whole number from 0");

    auto fine = [](const char *name, const std::string &query) {
        QTest::newRow(name) << QByteArray::fromStdString(query) << QString();
    };
    fine("16 words", "page=1&t=2" + manyWords(16, u8"a"));
    // The same twenty digits that are refused as a size are accepted here: an id beyond the 64-bit
    // range still means a page is answered.
    fine("since past every id", "page=1&since=99999999999999999999");
    // The empty word leaves the bare numbers "0" to "15", and single digits occur in many of the
    // titles.
    fine("16 short words that match much", "page=1&t=2" + manyWords(16, u8""));
    // Each "+" is a space, so q is within its length limit and holds no word at all.
    fine("a thousand spaces", "page=1&t=1&q=" + std::string(1000, '+'));
    fine("control characters", "page=1&t=2&q=%01%02%1F+a");
    // There is no space, so the three quotes are one word of text.
    fine("quotes only", "page=1&t=1&q=%22%22%22");
    // The leading zero is read past: "010" is 10, the smallest size.
    fine("size at the bounds", "page=1&size=010");
    // An empty scope counts as not given, while an empty since is refused.
    fine("empty scope is none", "page=1&scope=");
}

// Keys out of range are a 400 with a one-line reason; everything else is a page. Never a
// server error. (A target over 8 KiB, a 10 KiB text say, is refused before it is read: 414.)
void TestSearchProtocol::keysOutOfRange()
{
    QFETCH(QByteArray, query);
    QFETCH(QString, reason);
    const Reply reply = get(m_service->port(), catalogueTarget(query.toStdString()));
    // The empty reason marks the rows that must get a page; the trailer shows that its body came
    // through to the end.
    if (reason.isEmpty()) {
        QCOMPARE(reply.status, 200);
        QVERIFY(readBody(reply.body).hasTrailer);
    } else {
        QCOMPARE(reply.status, 400);
        QCOMPARE(QString::fromStdString(reply.body), "bad request: "_L1 + reason + "\n"_L1);
    }
}

// Without a search: every category with its record count, by name in code point order, and
// the protocol version.
void TestSearchProtocol::categoriesOfTheCatalogue()
{
    const Reply reply = get(m_service->port(), "/qelvo/categories.json");
    QCOMPARE(reply.status, 200);
    QCOMPARE(QString::fromStdString(reply.contentType), u"application/json; charset=utf-8"_s);
    // Compared as text, so the order, the line breaks and the absence of "matches" are all fixed.
    // The counts add up to 33. "电影" comes first in its branch as the prefix of the others, and the
    // names beginning with "电" sort by their second character, U+5F71, U+8111, U+89C6.
    QCOMPARE(QString::fromStdString(reply.body),
             QString::fromStdString(u8(u8"{\"protocol\":2,\"records\":33,\"categories\":[\n"
                                       u8"{\"name\":\"单机-角色扮演\",\"records\":1},\n"
                                       u8"{\"name\":\"源码\",\"records\":1},\n"
                                       u8"{\"name\":\"电影\",\"records\":1},\n"
                                       u8"{\"name\":\"电影-动作\",\"records\":2},\n"
                                       u8"{\"name\":\"电影-爱情\",\"records\":1},\n"
                                       u8"{\"name\":\"电脑软件-聊天工具\",\"records\":1},\n"
                                       u8"{\"name\":\"电视剧-言情\",\"records\":25},\n"
                                       u8"{\"name\":\"网游-角色扮演\",\"records\":1}]}\n")));
}

void TestSearchProtocol::categoriesOfASearch_data()
{
    QTest::addColumn<QByteArray>("query");
    QTest::addColumn<qint64>("matches");
    QTest::addColumn<QStringList>("matched"); // the categories with matches, each with one

    auto row = [](const char *name, const std::string &query, qint64 matches, QStringList matched) {
        QTest::newRow(name) << QByteArray::fromStdString(query) << matches << matched;
    };
    row("all fields", q(u8"仙剑") + "&t=2", 3,
        {u"单机-角色扮演"_s, u"电影-动作"_s, u"网游-角色扮演"_s});
    row("title words", q(u8"仙剑 客户端") + "&t=1", 1, {u"网游-角色扮演"_s});
    row("category words", q(u8"角色 扮演") + "&t=0", 2, {u"单机-角色扮演"_s, u"网游-角色扮演"_s});
    row("scope", scope(u8"电影-爱情"), 1, {u"电影-爱情"_s});
    row("scope with words", scope(u8"电影") + q(u8"合集") + "&t=1", 2,
        {u"电影-动作"_s, u"电影-爱情"_s});
    // A search that finds nothing still has to report 0 matches; a missing number would read as
    // -1.
    row("nothing", q(u8"没有") + "&t=2", 0, {});
    // Keys that choose no search are not read here, whatever they hold.
    row("page, order and size ignored", q(u8"仙剑") + "&t=1&page=x&order=x&size=x", 2,
        {u"单机-角色扮演"_s, u"网游-角色扮演"_s});
}

// For a search, how many records it matches in all and in each category.
void TestSearchProtocol::categoriesOfASearch()
{
    QFETCH(QByteArray, query);
    QFETCH(qint64, matches);
    QFETCH(QStringList, matched);
    // The rows begin with "&", so the query starts with "?&"; the empty part before the first key
    // has to be passed over.
    const QJsonObject answer = categoriesJson(m_service->port(), "?" + query.toStdString());
    QCOMPARE(answer.value("protocol"_L1).toInt(), 2);
    QCOMPARE(answer.value("records"_L1).toInteger(), 33);
    QCOMPARE(answer.value("matches"_L1).toInteger(-1), matches);
    const auto counts = tallies(answer);
    // All eight categories are listed, also those in which the search finds nothing.
    QCOMPARE(counts.size(), 8);
    QStringList found;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value().at(1) > 0)
            found.append(it.key());
    }
    // Both lists are sorted, so the rows above may name their categories in any order.
    found.sort();
    matched.sort();
    QCOMPARE(found, matched);
    // With one category matched, its count has to equal the total. With several, only their names
    // are compared.
    if (matched.size() == 1)
        QCOMPARE(counts.value(matched.front()).at(1), matches);
    // The number of records is that of the catalogue whatever the search is: none of these rows
    // matches a filler, yet 25 stays.
    QCOMPARE(counts.value(u"电视剧-言情"_s).at(0), 25);
}

// The categories answer is tagged and fresh for a while like a page, and bad search keys get
// the same 400 as on the script.
void TestSearchProtocol::categoriesAnswerIsTagged()
{
    const std::string target = "/qelvo/categories.json?t=2&q=" + percentEncode(u8(u8"仙剑"));
    const Reply first = get(m_service->port(), target);
    QCOMPARE(first.status, 200);
    QVERIFY(!first.entityTag.empty());
    QCOMPARE(QString::fromStdString(first.cacheControl), u"max-age=60"_s);
    // The tag is sent back as it was received. The catalogue has not changed in between, so the
    // service may answer that the copy is still good, without a body.
    const Reply again = getIfNoneMatch(m_service->port(), target, first.entityTag);
    QCOMPARE(again.status, 304);
    QVERIFY(again.body.empty());
    const Reply bad = get(m_service->port(), "/qelvo/categories.json?t=5");
    QCOMPARE(bad.status, 400);
    QCOMPARE(QString::fromStdString(bad.body),
             u"bad request: t must be 0 (category), 1 (title) or 2 (all fields)\n"_s);
}

// The tests run without an application object, so the HTTP helpers have to work without its event
// loop.
QTEST_APPLESS_MAIN(TestSearchProtocol)
#include "tst_searchprotocol.moc"
