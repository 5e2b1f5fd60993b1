// The SQLite and the PostgreSQL store hold the same records and must answer every request
// with the same bytes and validators: the client cannot tell which database a service runs on.

#include "catalogue_writes.h"
#include "sample_catalogue.h"
#include "service_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace servicetest;
using service::CatalogueRecord;

namespace {

// Fills one SQLite file and one PostgreSQL database with the same generated records, runs six
// services over the two, and compares their HTTP replies. The services differ in database, in
// default page size and in whether title ranks are remembered. initTestCase() must succeed first,
// since the test functions only read from the services it started. sameBytes() and
// sameCategoriesAnswer() take the reply of m_sqlite as the reference for the others, while
// everyPageIsASliceOfTheListing() checks small pages against one large page from the same
// database. The row functions build query strings with search() and encoded(), and several
// expectations depend on the exact titles and the count of records that catalogue() returns.
constexpr std::int64_t pageSize = 20;

// Builds one record whose remark and download field are derived from the id, so that two added
// records never share them. The texts come as char8_t because that is the type of u8 literals in
// C++20; the casts to const char * are allowed, since char may alias other types, and leave the
// UTF-8 bytes as they are.
CatalogueRecord record(std::int64_t id, const char8_t *category, const char8_t *title,
                       std::string updateTime)
{
    CatalogueRecord r;
    r.id = id;
    r.category = reinterpret_cast<const char *>(category);
    r.title = reinterpret_cast<const char *>(title);
    r.remark = "remark " + std::to_string(id);
    r.updateTime = std::move(updateTime);
    r.downloadField = "HTTP/*/http://example.com/" + std::to_string(id) + "/**/";
    return r;
}

// The sample catalogue plus titles that test the edges of matching: ASCII case, characters
// outside the Basic Multilingual Plane, LIKE's and FTS5's special characters, records that
// share an update time (ordered by id), and rare categories.
std::vector<CatalogueRecord> catalogue()
{
    // The eight records added below bring the total to 708, a number that sameBytes_data() repeats
    // by hand to find the last page. Adding or removing a record here means changing it there too.
    std::vector<CatalogueRecord> records = service::sampleCatalogue(700, 11);
    // This record and the next two share one update time to the second, so only the tie-break by
    // id puts them in a fixed order. This title also holds a literal % and _, which LIKE would
    // read as wildcards if they were not escaped.
    records.push_back(record(900001, u8"源码", u8"Python 爬虫 100%_完整版", "2024-07-01 10:00:00"));
    records.push_back(record(900002, u8"电子书", u8"表情😀与𠀀字 \"引号\"", "2024-07-01 10:00:00"));
    records.push_back(record(900003, u8"视频教程", u8"PYTHON 入门 a_b", "2024-07-01 10:00:00"));
    records.push_back(record(900004, u8"视频教程", u8"c++ 从入门到精通", "2020-01-01 00:00:00"));
    // The control characters 0x01 and 0x02 inside the title have to come back alike from both
    // databases. The "title framing text" row searches for the part after them.
    records.push_back(
        record(900005, u8"源码", u8"坏\x01标题\x02?TtbBa?9?9", "2019-05-05 05:05:05"));
    // Two rare categories that one text matches together: found through the category index
    // rather than by walking the catalogue.
    records.push_back(record(900006, u8"稀有-甲", u8"冷门资源 一", "2018-01-01 00:00:00"));
    // In the order added, the three rare records are dated 2018, 2024 and 2021, which is neither
    // oldest first nor newest first. Matches gathered category by category therefore have to be
    // sorted by time before they are served.
    records.push_back(record(900007, u8"稀有-乙", u8"冷门资源 二", "2024-01-01 00:00:00"));
    records.push_back(record(900008, u8"稀有-乙", u8"冷门资源 三", "2021-01-01 00:00:00"));
    return records;
}

// Percent-encodes a u8 literal for use as a query value. Without it the % in a text such as 100%_
// would be read as the start of an escape.
std::string encoded(const char8_t *text)
{
    return percentEncode(reinterpret_cast<const char *>(text));
}

// Builds a query in which t selects what is searched: the rows use 0 for categories, 1 for titles
// and 2 for all fields. The page must stay the first parameter, because
// everyPageIsASliceOfTheListing_data() cuts it off by length.
std::string search(const char8_t *text, int field, std::int64_t page = 1)
{
    return "page=" + std::to_string(page) + "&q=" + encoded(text) + "&t=" + std::to_string(field);
}

} // namespace

// Holds the services for the whole run, so that the rows of a test share them and whatever they
// have remembered from earlier requests.
class TestStoreEquivalence final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void sameBytes_data();
    void sameBytes();
    void everyPageIsASliceOfTheListing_data();
    void everyPageIsASliceOfTheListing();
    void sameCategoriesAnswer_data();
    void sameCategoriesAnswer();

private:
    // Declared before the services, and so destroyed after them: the directory with the SQLite
    // file is removed only once no service object is left.
    QTemporaryDir m_directory;
    std::unique_ptr<RunningService> m_sqlite;
    std::unique_ptr<RunningService> m_postgres;
    // The same two catalogues served a whole listing to a page.
    std::unique_ptr<RunningService> m_sqliteWhole;
    std::unique_ptr<RunningService> m_postgresWhole;
    // The same two catalogues served remembering no title's ranks: each title page is read
    // through the title indexes, walking or collecting.
    std::unique_ptr<RunningService> m_sqliteUnremembered;
    std::unique_ptr<RunningService> m_postgresUnremembered;
};

// Writes both databases before a service is started on them. A failed check returns at once, and
// Qt Test then runs none of the test functions, so they may use the service pointers without
// testing them for null.
void TestStoreEquivalence::initTestCase()
{
    QVERIFY(m_directory.isValid());
    std::string error;
    // An empty name means that no database could be made; the reason is then in error, which the
    // next check prints.
    const std::string postgres = freshPostgresDatabase("equivalence", error);
    QVERIFY2(!postgres.empty(), error.c_str());
    const std::string sqlite =
        m_directory.filePath(QStringLiteral("catalogue.sqlite")).toStdString();
    // One vector is written to both databases, so a difference in the replies cannot come from
    // different input.
    const std::vector<CatalogueRecord> records = catalogue();
    service::replaceCatalogue(sqlite, records);
    service::replaceCatalogue(postgres, records);

    m_sqlite = std::make_unique<RunningService>(sqlite, pageSize);
    QVERIFY2(m_sqlite->isReady(), m_sqlite->error().c_str());
    m_postgres = std::make_unique<RunningService>(postgres, pageSize);
    QVERIFY2(m_postgres->isReady(), m_postgres->error().c_str());
    // A page of 1000 is larger than the 708 records, so page 1 holds any listing in full.
    m_sqliteWhole = std::make_unique<RunningService>(sqlite, 1000);
    QVERIFY2(m_sqliteWhole->isReady(), m_sqliteWhole->error().c_str());
    m_postgresWhole = std::make_unique<RunningService>(postgres, 1000);
    QVERIFY2(m_postgresWhole->isReady(), m_postgresWhole->error().c_str());
    service::ServerSettings settings;
    settings.pageSize = pageSize;
    settings = unhurried(settings);
    service::StoreLimits unremembered = unhurried(service::StoreLimits{});
    // Set after unhurried() has returned, so that whatever limits it fills in, this one is zero.
    unremembered.rememberedTitleRanks = 0;
    m_sqliteUnremembered = std::make_unique<RunningService>(sqlite, settings, unremembered);
    QVERIFY2(m_sqliteUnremembered->isReady(), m_sqliteUnremembered->error().c_str());
    m_postgresUnremembered = std::make_unique<RunningService>(postgres, settings, unremembered);
    QVERIFY2(m_postgresUnremembered->isReady(), m_postgresUnremembered->error().c_str());
}

// Ends the services while the directory still exists. When initTestCase() stopped early some
// pointers are still null, and resetting those does nothing.
void TestStoreEquivalence::cleanupTestCase()
{
    m_sqlite.reset();
    m_postgres.reset();
    m_sqliteWhole.reset();
    m_postgresWhole.reset();
    m_sqliteUnremembered.reset();
    m_postgresUnremembered.reset();
}

// Each row is one query string. False in the second column means only that sameBytes() does not
// ask for records; it does not demand an empty page or an error.
void TestStoreEquivalence::sameBytes_data()
{
    QTest::addColumn<std::string>("query");
    // Guards against both stores failing alike: such rows must find records.
    QTest::addColumn<bool>("findsRecords");

    // Rounds up: (708 + 19) / 20 is 36. Page 36 holds the last 8 records, after 35 full pages of
    // 20, and page 37 is the first past the end.
    const std::int64_t lastPage = (708 + pageSize - 1) / pageSize;
    // Literals are wrapped in std::string because Qt Test streams a bare const char * as a
    // QString, which would not match the type of the column.
    QTest::newRow("start page") << std::string("page=1") << true;
    QTest::newRow("second page") << std::string("page=2") << true;
    QTest::newRow("last page") << "page=" + std::to_string(lastPage) << true;
    QTest::newRow("past the end") << "page=" + std::to_string(lastPage + 1) << false;
    QTest::newRow("page 0") << std::string("page=0") << false;
    QTest::newRow("negative page") << std::string("page=-3") << false;
    // The number does not fit in 64 bits, so it tests how an overflowing page is answered, not
    // just one past the end.
    QTest::newRow("huge page") << std::string("page=99999999999999999999999") << false;
    QTest::newRow("no query") << std::string() << true;
    QTest::newRow("empty search") << std::string("page=1&q=&t=0") << true;

    // Every text the category menus send: the branch words of the "全部..." items and every
    // "branch-category" or stand-alone category, first and second page.
    static constexpr const char8_t *branches[] = {
        u8"电脑软件", u8"手机应用", u8"手机游戏", u8"网游", u8"单机", u8"电影", u8"电视剧"};
    for (const char8_t *branch : branches) {
        const std::string name = reinterpret_cast<const char *>(branch);
        // newRow() copies the tag, so the temporary string behind c_str() may go at the end of the
        // statement.
        QTest::newRow(("menu " + name).c_str()) << search(branch, 0) << true;
        QTest::newRow(("menu " + name + " page 2").c_str()) << search(branch, 0, 2) << true;
    }
    for (const std::string_view category : service::sampleCategories()) {
        const std::string name(category);
        const std::string query = "page=1&q=" + percentEncode(name) + "&t=0";
        QTest::newRow(("menu " + name).c_str()) << query << true;
        // A category may have too few records for a second page, so none are demanded. The query
        // also leaves out t, which covers the default field.
        QTest::newRow(("menu " + name + " paged").c_str())
            << "page=2&q=" + percentEncode(name) << false;
    }
    QTest::newRow("category, ASCII case") << search(u8"电脑软件-聊天工具", 0) << true;
    QTest::newRow("category part of a word") << search(u8"角色", 0) << true;
    QTest::newRow("rare categories together") << search(u8"稀有", 0) << true;
    QTest::newRow("rare category alone") << search(u8"稀有-乙", 0) << true;
    QTest::newRow("category nothing") << search(u8"没有", 0) << false;

    // A text of one or two characters contains no trigram, so it cannot be looked up in a trigram
    // index as a longer one can. The rows from here on cover lengths on both sides of that limit.
    QTest::newRow("title 1 character") << search(u8"夜", 1) << true;
    QTest::newRow("title 1 character page 2") << search(u8"夜", 1, 2) << true;
    QTest::newRow("title 1 ASCII letter") << search(u8"p", 1) << true;
    QTest::newRow("title 2 characters") << search(u8"长夜", 1) << true;
    QTest::newRow("title 2 ASCII, other case") << search(u8"ol", 1) << true;
    QTest::newRow("title 3 characters") << search(u8"中字 ", 1) << false;
    QTest::newRow("title 3+ characters") << search(u8"从入门到精通", 1) << true;
    QTest::newRow("title 3+ page 2") << search(u8"版", 1, 2) << true;
    // Common enough that the page walks the serving order, then rare enough on a later page
    // that the matches are collected through the trigram index.
    QTest::newRow("title common, walked") << search(u8"安卓版", 1) << true;
    QTest::newRow("title common, collected") << search(u8"安卓版", 1, 3) << true;
    QTest::newRow("title common, other") << search(u8"手机版", 1, 2) << true;
    QTest::newRow("title lower") << search(u8"python", 1) << true;
    QTest::newRow("title upper") << search(u8"PYTHON", 1) << true;
    QTest::newRow("title mixed case") << search(u8"PyThOn 入", 1) << true;
    QTest::newRow("title c++") << search(u8"C++", 1) << true;
    // Must find the title that contains exactly these characters. The two rows after it search for
    // each wildcard character alone.
    QTest::newRow("title percent and underscore") << search(u8"100%_", 1) << true;
    QTest::newRow("title underscore alone") << search(u8"_", 1) << true;
    QTest::newRow("title percent alone") << search(u8"%", 1) << true;
    QTest::newRow("title quote") << search(u8"\"引号\"", 1) << true;
    // This character is U+20000, which takes four bytes in UTF-8 and two units in UTF-16, so code
    // that counts bytes or UTF-16 units as characters would see a longer text. The emoji in the
    // next row is of the same kind.
    QTest::newRow("title CJK extension B") << search(u8"𠀀", 1) << true;
    QTest::newRow("title emoji pair") << search(u8"😀与", 1) << true;
    QTest::newRow("title framing text") << search(u8"?TtbBa?", 1) << true;
    QTest::newRow("title nothing") << search(u8"没有这个标题", 1) << false;
    QTest::newRow("title past the end") << search(u8"长夜", 1, 1000) << false;
    QTest::newRow("title paging without t") << "page=2&q=" + encoded(u8"夜") << false;
    QTest::newRow("title plus as space") << std::string("page=1&q=c++%E4%BB%8E&t=1") << false;

    // Words, all fields, scopes, orders and page sizes.
    const std::string films = "&scope=" + encoded(u8"电影");
    const std::string actionFilms = "&scope=" + encoded(u8"电影-动作");
    QTest::newRow("two title words") << search(u8"客户端 v", 1) << true;
    QTest::newRow("two title words, page 2") << search(u8"版 1", 1, 2) << true;
    QTest::newRow("title words, quoted") << search(u8"\"从入门到 精通\" python", 1) << false;
    // The letters are full-width forms, yet records must be found, so they have to match the ASCII
    // letters of the Python titles.
    QTest::newRow("title words, full-width") << search(u8"ＰＹＴＨＯＮ 入门", 1) << true;
    QTest::newRow("category words") << search(u8"电影 动作", 0) << true;
    QTest::newRow("all fields, one word") << search(u8"客户端", 2) << true;
    QTest::newRow("all fields, title and category") << search(u8"网游 客户端", 2) << true;
    QTest::newRow("all fields, remark") << search(u8"remark 90000", 2) << true;
    QTest::newRow("all fields, common") << search(u8"版", 2, 3) << true;
    QTest::newRow("all fields, nothing") << search(u8"没有 这个", 2) << false;
    QTest::newRow("branch scope") << "page=1" + films << true;
    QTest::newRow("branch scope, page 3") << "page=3" + films << true;
    QTest::newRow("category scope") << "page=1" + actionFilms << true;
    QTest::newRow("scope and words") << search(u8"片", 1) + films << true;
    QTest::newRow("scope and all fields") << search(u8"1080p", 2, 2) + films << true;
    QTest::newRow("scope naming nothing") << "page=1&scope=" + encoded(u8"没有") << false;
    // Each order is asked for near the start, deep in the listing and on the short last page, then
    // together with a scope and with title words, since each of these may be read in a different
    // way.
    for (const char *order : {"oldest", "title", "title-desc", "category", "category-desc"}) {
        const std::string name(order);
        QTest::newRow(("order " + name).c_str()) << "page=1&order=" + name << true;
        QTest::newRow(("order " + name + ", page 3").c_str()) << "page=3&order=" + name << true;
        QTest::newRow(("order " + name + ", last page").c_str())
            << "page=" + std::to_string(lastPage) + "&order=" + name << true;
        QTest::newRow(("order " + name + ", scoped").c_str())
            << "page=2&order=" + name + films << true;
        QTest::newRow(("order " + name + ", title words").c_str())
            << search(u8"版", 1, 2) + "&order=" + name << true;
    }
    QTest::newRow("size 10") << std::string("page=1&size=10") << true;
    // Here size replaces the default page of 20: at 100 to a page, page 7 is records 601 to 700 of
    // the 708.
    QTest::newRow("size 100, deep") << std::string("page=7&size=100") << true;
    QTest::newRow("size 10, words, deep") << search(u8"版", 2, 4) + "&size=10" << true;
    QTest::newRow("size out of range") << std::string("page=1&size=5") << false;
    QTest::newRow("order out of range") << std::string("page=1&order=x") << false;

    // Malformed queries from here on. The rows do not fix which status is right, only that the
    // services agree on it and on the rest of the reply.
    QTest::newRow("NUL in q") << std::string("page=1&q=a%00b&t=1") << false;
    QTest::newRow("bad page") << std::string("page=abc") << false;
    QTest::newRow("bad escape") << std::string("page=1&q=%ZZ&t=1") << false;
    // The bytes C0 AF are a two-byte form of the slash, which UTF-8 forbids because the character
    // fits in one byte.
    QTest::newRow("overlong UTF-8") << std::string("page=1&q=%C0%AF&t=1") << false;
    QTest::newRow("bad t") << std::string("page=1&q=a&t=3") << false;
    QTest::newRow("key twice") << std::string("page=1&page=2") << false;
}

// Sends one query to the SQLite service and then to three others. The unremembered SQLite service
// is among them, so the replies must agree across ways of reading title pages as well as across
// databases.
void TestStoreEquivalence::sameBytes()
{
    QFETCH(std::string, query);
    QFETCH(bool, findsRecords);
    const Reply fromSqlite = get(m_sqlite->port(), catalogueTarget(query));
    // A status of 0 stands for no HTTP reply. Without this check, requests that all failed could
    // compare as equal.
    QVERIFY(fromSqlite.status != 0);
    for (const RunningService *other :
         {m_postgres.get(), m_sqliteUnremembered.get(), m_postgresUnremembered.get()}) {
        const Reply answer = get(other->port(), catalogueTarget(query));
        QCOMPARE(answer.status, fromSqlite.status);
        QCOMPARE(answer.contentType, fromSqlite.contentType);
        QCOMPARE(answer.body, fromSqlite.body);
        // Clients may keep a page from one instance and ask another about it.
        QCOMPARE(answer.entityTag, fromSqlite.entityTag);
        QCOMPARE(answer.cacheControl, fromSqlite.cacheControl);
    }
    // Only a successful reply must carry a validator and a cache lifetime; for other statuses it
    // is enough that the services agree.
    if (fromSqlite.status == 200) {
        QVERIFY(!fromSqlite.entityTag.empty());
        QCOMPARE(fromSqlite.cacheControl, std::string("max-age=60"));
        // The tag came from SQLite but is sent to the PostgreSQL service, which must recognise it
        // as its own and answer 304.
        const Reply unchanged =
            getIfNoneMatch(m_postgres->port(), catalogueTarget(query), fromSqlite.entityTag);
        QCOMPARE(unchanged.status, 304);
    }
    if (findsRecords)
        QVERIFY(!readBody(fromSqlite.body).records.empty());
}

// Each row is a query without its page, which the test puts in front. The substr(7) calls remove
// "page=1&", seven characters, from what search() returns, so they work only for a one-digit page.
void TestStoreEquivalence::everyPageIsASliceOfTheListing_data()
{
    QTest::addColumn<std::string>("listing");
    QTest::newRow("whole catalogue") << std::string("q=");
    QTest::newRow("one category") << search(u8"电影-动作", 0).substr(7);
    QTest::newRow("categories, walked") << search(u8"游", 0).substr(7);
    QTest::newRow("categories, collected") << search(u8"稀有", 0).substr(7);
    QTest::newRow("title, short") << search(u8"夜", 1).substr(7);
    QTest::newRow("title, common") << search(u8"版", 1).substr(7);
    QTest::newRow("title, less common") << search(u8"安卓版", 1).substr(7);
    QTest::newRow("title words") << search(u8"版 1", 1).substr(7);
    QTest::newRow("all fields, common") << search(u8"版", 2).substr(7);
    QTest::newRow("branch scope") << "q=&scope=" + encoded(u8"电影");
    QTest::newRow("oldest") << std::string("q=&order=oldest");
    QTest::newRow("title") << std::string("q=&order=title");
    QTest::newRow("title descending") << std::string("q=&order=title-desc");
    QTest::newRow("category") << std::string("q=&order=category");
    QTest::newRow("category descending") << std::string("q=&order=category-desc");
    QTest::newRow("scope by title") << "q=&order=title&scope=" + encoded(u8"电影");
    QTest::newRow("common title words by title") << search(u8"版", 1).substr(7) + "&order=title";
}

// Pages from the third on are found by seeking to where they start; each page of each store
// must be exactly its slice of the whole listing, which a page size of 1000 serves from its
// start, so that seeking changes no answer.
void TestStoreEquivalence::everyPageIsASliceOfTheListing()
{
    QFETCH(std::string, listing);
    // Odd numbers are the PostgreSQL services, and 2 and 3 the ones that remember no ranks. Each
    // is compared with the large-page service on its own database, so a failure points to paging
    // and not to a difference between databases.
    for (const int store : {0, 1, 2, 3}) {
        const bool postgres = store % 2 == 1;
        const RunningService &paged = store == 0   ? *m_sqlite
                                      : store == 1 ? *m_postgres
                                      : store == 2 ? *m_sqliteUnremembered
                                                   : *m_postgresUnremembered;
        const RunningService &whole = postgres ? *m_postgresWhole : *m_sqliteWhole;
        const Body all = readBody(get(whole.port(), catalogueTarget("page=1&" + listing)).body);
        // An empty listing would give zero pages, and the loops below would pass without checking
        // anything.
        QVERIFY(!all.records.empty());
        const std::size_t pages = (all.records.size() + pageSize - 1) / pageSize;
        // Also proves that the large page was large enough: if a listing outgrew 1000 records, the
        // total would exceed the number received.
        QCOMPARE(all.total, std::to_string(all.records.size()));
        // Twice: the page starts are read on the first deep page and remembered after.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t page = 1; page <= pages; ++page) {
                const Body body =
                    readBody(get(paged.port(),
                                 catalogueTarget("page=" + std::to_string(page) + "&" + listing))
                                 .body);
                // For 708 records, page 36 starts at index 700 and its count is the smaller of 20
                // and 8, so 8. The type is given to std::min because pageSize is signed and the
                // size is not, which would leave it nothing single to deduce.
                const std::size_t first = (page - 1) * pageSize;
                const std::size_t count =
                    std::min<std::size_t>(pageSize, all.records.size() - first);
                // Must come before the loop: on a mismatch QCOMPARE returns, so the loop never
                // indexes past a page that came back short.
                QCOMPARE(body.records.size(), count);
                for (std::size_t i = 0; i < count; ++i)
                    QCOMPARE(body.records[i], all.records[first + i]);
                QCOMPARE(body.total, all.total);
            }
        }
    }
}

// The rows carry their own question mark, so that the first one can ask for the bare path with no
// query at all.
void TestStoreEquivalence::sameCategoriesAnswer_data()
{
    QTest::addColumn<std::string>("query");
    QTest::newRow("the catalogue") << std::string();
    QTest::newRow("category words") << "?t=0&q=" + encoded(u8"角色");
    QTest::newRow("a title word") << "?t=1&q=" + encoded(u8"版");
    QTest::newRow("title words") << "?t=1&q=" + encoded(u8"版 1");
    QTest::newRow("all fields") << "?t=2&q=" + encoded(u8"客户端");
    QTest::newRow("a scope") << "?scope=" + encoded(u8"电影");
    QTest::newRow("a scope and words")
        << "?t=2&q=" + encoded(u8"1080p") + "&scope=" + encoded(u8"电影");
    QTest::newRow("nothing") << "?t=2&q=" + encoded(u8"没有");
    QTest::newRow("bad field") << std::string("?t=9");
}

// The categories answer with its counts is the same from both stores, byte for byte.
void TestStoreEquivalence::sameCategoriesAnswer()
{
    QFETCH(std::string, query);
    const std::string target = "/qelvo/categories.json" + query;
    const Reply fromSqlite = get(m_sqlite->port(), target);
    // Limits the reference to success or a rejected request, so that a server error shared by the
    // services does not pass as agreement.
    QVERIFY(fromSqlite.status == 200 || fromSqlite.status == 400);
    for (const RunningService *other : {m_postgres.get(), m_postgresUnremembered.get()}) {
        const Reply answer = get(other->port(), target);
        QCOMPARE(answer.status, fromSqlite.status);
        QCOMPARE(answer.body, fromSqlite.body);
        QCOMPARE(answer.entityTag, fromSqlite.entityTag);
    }
}

// Generates a main() that creates no application object. The moc output has to be included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestStoreEquivalence)
#include "tst_storeequivalence.moc"
