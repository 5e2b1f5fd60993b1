// The sample catalogue: reproducible, well-formed, and every menu's search text finds records
// through the service.

#include "sample_catalogue.h"
#include "service_fixture.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace servicetest;
using namespace Qt::StringLiterals;
using service::CatalogueRecord;

namespace {

// Builds 5000 sample records with seed 1 once, starts a service on them, and checks them from two
// sides: the generator tests read m_records directly, and the menu tests send HTTP requests to the
// port of m_service. Both members are filled in initTestCase, before the first test, and only read
// until cleanup, so the tests do not depend on each other's order. The smallest catalogue needs
// other records and starts a second service of its own. Record texts are UTF-8 and go through qs
// first, so that the regular expressions see characters rather than bytes.
QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// The search text of every item of the client's category menus, in menu order, a menu to a few
// lines (clang-format would put each text on a line of its own).
// clang-format off
const QStringList menuSearchTexts = {
    u"电脑软件"_s, u"电脑软件-聊天工具"_s, u"电脑软件-输入法"_s, u"电脑软件-浏览器"_s,
    u"电脑软件-视频播放"_s, u"电脑软件-音乐听歌"_s, u"电脑软件-图形图像"_s,
    u"电脑软件-压缩应用"_s, u"电脑软件-硬件驱动"_s, u"电脑软件-杀毒安全"_s,
    u"电脑软件-办公软件"_s, u"电脑软件-下载工具"_s, u"电脑软件-其他软件"_s,
    u"手机应用"_s, u"手机应用-系统工具"_s, u"手机应用-主题壁纸"_s, u"手机应用-社交通讯"_s,
    u"手机应用-生活实用"_s, u"手机应用-影音播放"_s, u"手机应用-办公学习"_s,
    u"手机应用-拍摄美化"_s, u"手机应用-旅游出行"_s, u"手机应用-理财购物"_s,
    u"手机游戏"_s, u"手机游戏-模拟辅助"_s, u"手机游戏-休闲益智"_s, u"手机游戏-角色扮演"_s,
    u"手机游戏-动作射击"_s, u"手机游戏-体育竞技"_s, u"手机游戏-赛车竞速"_s,
    u"手机游戏-棋牌桌游"_s, u"手机游戏-经营养成"_s,
    u"游戏辅助"_s, u"游戏秘籍"_s,
    u"网游"_s, u"网游-角色扮演"_s, u"网游-竞技射击"_s, u"网游-回合游戏"_s, u"网游-动作格斗"_s,
    u"网游-休闲游戏"_s, u"网游-其他网游"_s,
    u"单机"_s, u"单机-角色扮演"_s, u"单机-竞技射击"_s, u"单机-回合游戏"_s, u"单机-动作格斗"_s,
    u"单机-休闲游戏"_s, u"单机-其他单机"_s,
    u"电影"_s, u"电影-犯罪"_s, u"电影-武侠"_s, u"电影-爱情"_s, u"电影-喜剧"_s, u"电影-动作"_s,
    u"电影-剧情"_s, u"电影-科幻"_s, u"电影-恐怖"_s, u"电影-伦理"_s, u"电影-惊悚"_s,
    u"电影-战争"_s,
    u"电视剧"_s, u"电视剧-言情"_s, u"电视剧-都市"_s, u"电视剧-家庭"_s, u"电视剧-生活"_s,
    u"电视剧-偶像"_s, u"电视剧-喜剧"_s, u"电视剧-历史"_s, u"电视剧-古装"_s, u"电视剧-武侠"_s,
    u"电视剧-刑侦"_s, u"电视剧-战争"_s, u"电视剧-神话"_s, u"电视剧-军旅"_s, u"电视剧-谍战"_s,
    u"电视剧-商战"_s, u"电视剧-校园"_s, u"电视剧-穿越"_s, u"电视剧-悬疑"_s, u"电视剧-犯罪"_s,
    u"电视剧-科幻"_s,
    u"视频教程"_s, u"有声小说"_s, u"电子书"_s, u"源码"_s, u"网站导航"_s,
};
// clang-format on

} // namespace

class TestSampleCatalogue final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void sameSeedSameCatalogue();
    void recordsAreWellFormed();
    void downloadFieldsUseEveryAddressForm();
    void everyMenuSearchTextFindsRecords_data();
    void everyMenuSearchTextFindsRecords();
    void smallestCoveringCatalogue();

private:
    // The reference the generator tests compare with and walk through; a test that changed it
    // would spoil the later ones.
    std::vector<CatalogueRecord> m_records;
    std::unique_ptr<RunningService> m_service;
};

void TestSampleCatalogue::initTestCase()
{
    m_records = service::sampleCatalogue(5000, 1);
    m_service = std::make_unique<RunningService>(m_records);
    // A failure here makes Qt Test skip every test function, so none of them has to check for a
    // missing service.
    QVERIFY2(m_service->isReady(), m_service->error().c_str());
}

void TestSampleCatalogue::cleanupTestCase()
{
    // Does nothing when the pointer is still empty, so a failed start needs no special case.
    m_service.reset();
}

void TestSampleCatalogue::sameSeedSameCatalogue()
{
    QVERIFY(service::sampleCatalogue(5000, 1) == m_records);
    // Another seed may change what the records say but not how many there are; one differing
    // record is enough for the inequality below.
    const auto other = service::sampleCatalogue(5000, 2);
    QCOMPARE(other.size(), m_records.size());
    QVERIFY(other != m_records);
    // A shorter catalogue is the start of a longer one with the same seed.
    const auto shorter = service::sampleCatalogue(100, 1);
    // Reads as many records of m_records as the shorter catalogue holds, 100 of the 5000, so the
    // first range must stay the shorter one.
    QVERIFY(std::equal(shorter.begin(), shorter.end(), m_records.begin()));
}

void TestSampleCatalogue::recordsAreWellFormed()
{
    // Checks the shape and the years 2021 to 2024; the exact upper end is checked separately in
    // the loop.
    const QRegularExpression time(
        u"^20(21|22|23|24)-[01]\\d-[0-3]\\d [0-2]\\d:[0-5]\\d:[0-5]\\d$"_s);
    const QRegularExpression chinese(u"[\\x{4E00}-\\x{9FFF}]"_s);
    QSet<qint64> ids;
    QSet<QString> titles;
    for (const CatalogueRecord &record : m_records) {
        ids.insert(record.id);
        titles.insert(qs(record.title));
        QVERIFY2(time.match(qs(record.updateTime)).hasMatch(), record.updateTime.c_str());
        // Comparing as text gives time order because the fields have fixed widths and run from
        // year to second: "2024-07-01 00:00:00" is already greater at the month.
        QVERIFY(record.updateTime <= "2024-06-30 23:59:59");
        QVERIFY2(chinese.match(qs(record.title)).hasMatch(), record.title.c_str());
        QVERIFY2(chinese.match(qs(record.remark)).hasMatch(), record.remark.c_str());
        for (const std::string *field : {&record.category, &record.title, &record.remark,
                                         &record.updateTime, &record.downloadField}) {
            QVERIFY(field->find('\x01') == std::string::npos);
            QVERIFY(field->find('\x02') == std::string::npos);
            QVERIFY(field->find("?TtbBa?") == std::string::npos);
        }
    }
    // The set drops duplicates, so equal sizes mean that no id occurs twice.
    QCOMPARE(ids.size(), qsizetype(m_records.size()));
    // Believable means varied, not a handful of titles repeated.
    QVERIFY2(titles.size() > 2000, qPrintable(QString::number(titles.size())));
}

// Each field is 1 to 4 entries "label/*/address/**/"; the addresses use the http, https, ftp,
// magnet and ed2k forms.
void TestSampleCatalogue::downloadFieldsUseEveryAddressForm()
{
    // Anchored at both ends, so the whole address has to fit one form: 40 upper-case hex digits in
    // a magnet link, 32 in an ed2k link, which also has to end in "|/".
    const QRegularExpression address(u"^(http://[^\\s]+|https://[^\\s]+|ftp://"
                                     u"[^\\s]+|magnet:\\?xt=urn:btih:[0-9A-F]{40}&dn=[^\\s]+"
                                     u"|ed2k://\\|file\\|[^|]+\\|\\d+\\|[0-9A-F]{32}\\|/)$"_s);
    QSet<QString> schemes;
    QSet<int> entryCounts;
    for (const CatalogueRecord &record : m_records) {
        const QString field = qs(record.downloadField);
        QVERIFY2(field.endsWith(u"/**/"_s), qPrintable(field));
        // The last separator, 4 characters, is cut off first; split would otherwise return an
        // empty entry after it, which counts as one entry too many and fails the check for two
        // parts.
        const QStringList entries = field.chopped(4).split(u"/**/"_s);
        entryCounts.insert(int(entries.size()));
        for (const QString &entry : entries) {
            const QStringList parts = entry.split(u"/*/"_s);
            QCOMPARE(parts.size(), 2);
            QVERIFY(!parts[0].isEmpty());
            QVERIFY2(address.match(parts[1]).hasMatch(), qPrintable(parts[1]));
            // The text before the first colon, so "magnet:?xt=..." adds "magnet".
            schemes.insert(parts[1].section(u':', 0, 0));
        }
    }
    // Set equality works both ways: each form has to turn up somewhere in the 5000 records, and no
    // other may.
    QCOMPARE(schemes, (QSet<QString>{u"http"_s, u"https"_s, u"ftp"_s, u"magnet"_s, u"ed2k"_s}));
    QCOMPARE(entryCounts, (QSet<int>{1, 2, 3, 4}));
}

void TestSampleCatalogue::everyMenuSearchTextFindsRecords_data()
{
    QTest::addColumn<QString>("text");
    for (const QString &text : menuSearchTexts)
        QTest::newRow(text.toUtf8().constData()) << text;
}

// Every category menu item finds records, and only records of what it names.
void TestSampleCatalogue::everyMenuSearchTextFindsRecords()
{
    QFETCH(QString, text);
    const Reply reply =
        get(m_service->port(),
            catalogueTarget("page=1&q=" + percentEncode(text.toStdString()) + "&t=0"));
    QCOMPARE(reply.status, 200);
    const Body body = readBody(reply.body);
    QVERIFY2(body.total != "0", qPrintable(text));
    QVERIFY(!body.records.empty());
    // The first field is the category. The hyphen keeps to whole names: "电影" accepts "电影-犯罪" but
    // would refuse a longer name that merely begins with the same characters. Only the records of
    // page 1 are looked at.
    for (const auto &fields : body.records) {
        const QString category = qs(fields[0]);
        QVERIFY2(category == text || category.startsWith(text + u'-'), qPrintable(category));
    }
}

// With as many records as categories, every category is present once.
void TestSampleCatalogue::smallestCoveringCatalogue()
{
    const std::size_t count = service::sampleCategories().size();
    // Runs beside m_service on a port of its own and ends with this function.
    RunningService small(service::sampleCatalogue(count, 99));
    QVERIFY2(small.isReady(), small.error().c_str());
    for (const QString &text : menuSearchTexts) {
        const Body body =
            readBody(get(small.port(),
                         catalogueTarget("page=1&q=" + percentEncode(text.toStdString()) + "&t=0"))
                         .body);
        // With a single record to each category there is no slack: a menu text that names no
        // generated category gets a total of 0 and fails here.
        QVERIFY2(body.total != "0", qPrintable(text));
    }
}

// No application object is created, so nothing the tests call may rely on one or on its event
// loop.
QTEST_APPLESS_MAIN(TestSampleCatalogue)
#include "tst_samplecatalogue.moc"
