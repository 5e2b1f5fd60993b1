// qelvo-catalogue-import as an operator runs it: a file of records or of ids is one
// transaction; a faulty line is named by its number and nothing of the file is stored.

#include "catalogue_writes.h"
#include "record_rules.h"
#include "sample_catalogue.h"
#include "service_fixture.h"
#include "store_choice.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace servicetest;
using namespace Qt::StringLiterals;
using service::CatalogueRecord;

namespace {

const QString importProgram = QStringLiteral(QELVO_IMPORT_PROGRAM);

const QByteArray goodLine =
    R"({"category": "电影-动作", "title": "新片 国语中字", "remark": "蓝光", "updateTime": "2024-08-01 12:00:00", "downloadField": "HTTP/*/http://example.com/a/**/"})";
const QByteArray shortLine =
    R"({"category": "源码", "title": "最少的字段", "updateTime": "2024-08-02 00:00:00"})";

// A text of `field`'s longest length plus `extra` bytes.
std::string maxed(std::string_view field, std::size_t extra)
{
    const std::size_t limit = field == "category" ? service::maxCategoryBytes
                              : field == "title"  ? service::maxTitleBytes
                              : field == "remark" ? service::maxRemarkBytes
                                                  : service::maxDownloadFieldBytes;
    if (field == "downloadField") {
        // One link, its address filling the field.
        const std::string head = "a/*/http://example.com/";
        const std::string tail = "/**/";
        return head + std::string(limit + extra - head.size() - tail.size(), 'a') + tail;
    }
    return std::string(limit + extra, 'a');
}

// A record line whose member `field` is `value`, the others short.
QByteArray recordLine(std::string_view field, const std::string &value)
{
    QJsonObject object{{u"category"_s, u"源码"_s},
                       {u"title"_s, u"x"_s},
                       {u"updateTime"_s, u"2024-08-02 00:00:00"_s}};
    object.insert(QString::fromUtf8(field), QString::fromStdString(value));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n";
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestImportProgram final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void importsAFile_data();
    void importsAFile();
    void textsAtTheirLimitsAreStored_data() { importsAFile_data(); }
    void textsAtTheirLimitsAreStored();
    void importingAgainAddsNothingTwice_data();
    void importingAgainAddsNothingTwice();
    void faultyLineStoresNothing_data();
    void faultyLineStoresNothing();
    void downloadFieldsAreReadAsTheClientReadsThem_data();
    void downloadFieldsAreReadAsTheClientReadsThem();
    void errorsSayWhy_data();
    void errorsSayWhy();
    void deletesById_data();
    void deletesById();
    void refusesAPassword_data();
    void refusesAPassword();
    void servingOrder_data();
    void servingOrder();

private:
    // A 50-record catalogue in the chosen store, fresh for each call.
    std::string catalogue(bool postgres);
    QString writeFile(const QByteArray &content);
    Run import(const QStringList &arguments);

    QTemporaryDir m_directory;
    int m_files = 0;
};

void TestImportProgram::initTestCase()
{
    QVERIFY(m_directory.isValid());
}

std::string TestImportProgram::catalogue(bool postgres)
{
    std::string error;
    const std::string database =
        postgres ? freshPostgresDatabase("imports", error)
                 : m_directory.filePath(u"catalogue-%1.sqlite"_s.arg(++m_files)).toStdString();
    if (database.empty()) {
        QTest::qFail(error.c_str(), __FILE__, __LINE__);
        return {};
    }
    service::replaceCatalogue(database, service::sampleCatalogue(50, 9));
    return database;
}

QString TestImportProgram::writeFile(const QByteArray &content)
{
    const QString path = m_directory.filePath(u"input-%1.txt"_s.arg(++m_files));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

Run TestImportProgram::import(const QStringList &arguments)
{
    QProcess process;
    process.start(importProgram, arguments);
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void TestImportProgram::importsAFile_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("SQLite") << false;
    QTest::newRow("PostgreSQL") << true;
}

void TestImportProgram::importsAFile()
{
    QFETCH(bool, postgres);
    const std::string database = catalogue(postgres);
    QVERIFY(!database.empty());
    // Blank lines are skipped and Windows line ends accepted.
    const QString file = writeFile(goodLine + "\r\n\r\n" + shortLine + "\n");
    const Run run = import({u"--database"_s, QString::fromStdString(database), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out.trimmed(), u"qelvo-catalogue-import: added 2 records, ids 100051 to 100052"_s);

    const auto store = service::openCatalogueStore(database);
    QCOMPARE(store->recordCount(), std::int64_t{52});
    service::SearchQuery query;
    query.text = "最少的字段";
    query.field = service::SearchField::Title;
    const service::ResultPage page = *store->search(query, 20);
    QCOMPARE(page.records.size(), std::size_t{1});
    QCOMPARE(page.records.front().id, std::int64_t{100052});
    QCOMPARE(page.records.front().remark, std::string());
    QCOMPARE(page.records.front().category, std::string("源码"));
}

void TestImportProgram::importingAgainAddsNothingTwice_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("records");
    const QByteArray otherRemark = QByteArray(goodLine).replace("蓝光", "高清");
    const QByteArray otherLink = QByteArray(goodLine).replace("/a/**/", "/b/**/");
    const struct
    {
        const char *name;
        QByteArray first;
        QByteArray second;
        const char16_t *said;
        int records;
    } cases[] = {
        {"the same file again", goodLine + "\n" + shortLine, goodLine + "\n" + shortLine,
         u"added no records; skipped 2 records equal to one already in the catalogue or earlier "
         u"in the file",
         52},
        {"a line twice in one file",
         {},
         goodLine + "\n" + shortLine + "\n" + goodLine,
         u"added 2 records, ids 100051 to 100052; skipped 1 record equal to one already in the "
         u"catalogue or earlier in the file",
         52},
        {"one stored, one new", shortLine, shortLine + "\n" + goodLine,
         u"added 1 record, id 100052; skipped 1 record equal to one already in the catalogue or "
         u"earlier in the file",
         52},
        {"another remark is another record", goodLine, otherRemark, u"added 1 record, id 100052",
         52},
        {"another address is another record", goodLine, otherLink + "\n" + otherRemark,
         u"added 2 records, ids 100052 to 100053", 53},
    };
    for (const bool postgres : {false, true}) {
        for (const auto &c : cases) {
            const std::string name = std::string(postgres ? "PostgreSQL, " : "SQLite, ") + c.name;
            QTest::newRow(name.c_str())
                << postgres << c.first << c.second << QString::fromUtf16(c.said) << c.records;
        }
    }
}

// A record equal in every field to one in the catalogue, or to one earlier in its file, is
// not stored again, and the importer says how many it left out.
void TestImportProgram::importingAgainAddsNothingTwice()
{
    QFETCH(bool, postgres);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, said);
    QFETCH(int, records);
    const std::string database = catalogue(postgres);
    QVERIFY(!database.empty());
    const QString name = QString::fromStdString(database);
    if (!first.isEmpty()) {
        const Run run = import({u"--database"_s, name, writeFile(first)});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }
    const Run run = import({u"--database"_s, name, writeFile(second)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out.trimmed(), u"qelvo-catalogue-import: "_s + said);
    QCOMPARE(service::openCatalogueStore(database)->recordCount(), std::int64_t{records});
}

// A record whose every text has its longest allowed length is stored and served whole.
void TestImportProgram::textsAtTheirLimitsAreStored()
{
    QFETCH(bool, postgres);
    const std::string database = catalogue(postgres);
    QVERIFY(!database.empty());
    QJsonObject object{{u"updateTime"_s, u"2024-08-02 00:00:00"_s}};
    for (const char *field : {"category", "title", "remark", "downloadField"})
        object.insert(QString::fromUtf8(field), QString::fromStdString(maxed(field, 0)));
    const QString file = writeFile(QJsonDocument(object).toJson(QJsonDocument::Compact));
    const Run run = import({u"--database"_s, QString::fromStdString(database), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    service::SearchQuery query;
    query.text = maxed("title", 0);
    query.field = service::SearchField::Title;
    const service::ResultPage page = *service::openCatalogueStore(database)->search(query, 20);
    QCOMPARE(page.records.size(), std::size_t{1});
    QCOMPARE(page.records.front().category, maxed("category", 0));
    QCOMPARE(page.records.front().remark, maxed("remark", 0));
    QCOMPARE(page.records.front().downloadField, maxed("downloadField", 0));
}

void TestImportProgram::faultyLineStoresNothing_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    const QByteArray two = goodLine + "\n" + shortLine + "\n";
    const struct
    {
        const char *name;
        QByteArray content;
        const char16_t *expected;
    } cases[] = {
        {"not JSON", two + "{\"category\": \n", u"line 3: not JSON"},
        {"not an object", two + "[\"a\"]\n", u"line 3: not a JSON object"},
        {"title missing",
         R"({"category": "源码", "updateTime": "2024-08-02 00:00:00"})"
         "\n",
         u"line 1: \"title\" is missing"},
        {"unknown member",
         two +
             R"({"category": "源码", "title": "x", "updateTime": "2024-08-02 00:00:00", "id": "7"})",
         u"line 3: unknown member \"id\""},
        {"number for a text",
         two + "\n" + R"({"category": "源码", "title": 5, "updateTime": "2024-08-02 00:00:00"})",
         u"line 4: \"title\" is not a string"},
        {"no such date",
         two + R"({"category": "源码", "title": "x", "updateTime": "2024-02-30 00:00:00"})",
         u"line 3: the update time"},
        {"date only", two + R"({"category": "源码", "title": "x", "updateTime": "2024-02-03"})",
         u"line 3: the update time"},
        {"NUL in a text",
         two + R"({"category": "源码", "title": "a\u0000b", "updateTime": "2024-08-02 00:00:00"})",
         u"line 3: a text holds a NUL"},
        {"empty category", R"({"category": "", "title": "x", "updateTime": "2024-08-02 00:00:00"})",
         u"line 1: the category is empty"},
        {"invalid UTF-8",
         two + "{\"category\": \"\xC0\xAF\", \"title\": \"x\", \"updateTime\": \"2024-08-02 "
               "00:00:00\"}\n",
         u"line 3: not JSON"},
        // The parser alone would keep the last value.
        {"repeated member",
         two +
             R"({"category": "源码", "title": "x", "title": "y", "updateTime": "2024-08-02 00:00:00"})",
         u"line 3: member \"title\" is given more than once"},
        {"repeated member, escaped",
         R"({"category": "源码", "title": "x", "updateTime": "2024-08-02 00:00:00", "titl\u0065": "y"})",
         u"line 1: member \"title\" is given more than once"},
        {"category too long", two + recordLine("category", maxed("category", 1)),
         u"line 3: the category is longer than 256 bytes (257)"},
        {"title too long", two + recordLine("title", maxed("title", 1)),
         u"line 3: the title is longer than 1024 bytes (1025)"},
        {"remark too long", recordLine("remark", maxed("remark", 1)),
         u"line 1: the remark is longer than 1024 bytes (1025)"},
        {"download field too long", two + recordLine("downloadField", maxed("downloadField", 1)),
         u"line 3: the download field is longer than 8192 bytes (8193)"},
        {"line over 1 MiB", two + recordLine("title", std::string(2'000'000, 'a')),
         u"line 3: longer than 1 MiB"},
        {"download field without terminator",
         two + recordLine("downloadField", "garbage-no-separator"),
         u"line 3: the download field has text after its last \"/**/\""},
        {"javascript: address",
         recordLine("downloadField",
                    reinterpret_cast<const char *>(u8"高速下载/*/javascript:alert(1)/**/")),
         u"line 1: download link 1 is a javascript: address"},
        // Read no further than the limit: no line feed ever comes.
        {"line over 1 MiB without end", two + QByteArray(3'000'000, 'a'),
         u"line 3: longer than 1 MiB"},
        {"blank line over 1 MiB", two + QByteArray(1'100'000, ' ') + "\n" + two,
         u"line 3: longer than 1 MiB"},
        {"line of 1 MiB and a byte, carriage return",
         two + QByteArray(1024 * 1024 + 1, ' ') + "\r\n", u"line 3: longer than 1 MiB"},
    };
    for (const bool postgres : {false, true}) {
        for (const auto &c : cases) {
            const std::string name = std::string(postgres ? "PostgreSQL, " : "SQLite, ") + c.name;
            QTest::newRow(name.c_str()) << postgres << c.content << QString::fromUtf16(c.expected);
        }
    }
}

void TestImportProgram::faultyLineStoresNothing()
{
    QFETCH(bool, postgres);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const std::string database = catalogue(postgres);
    QVERIFY(!database.empty());
    const QString file = writeFile(content);
    const Run run = import({u"--database"_s, QString::fromStdString(database), file});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY2(run.err.contains(u"nothing was stored"_s), qPrintable(run.err));
    QCOMPARE(service::openCatalogueStore(database)->recordCount(), std::int64_t{50});
}

void TestImportProgram::downloadFieldsAreReadAsTheClientReadsThem_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonArray>("links");
    QTest::addColumn<QString>("fault");
    QFile file(QFINDTESTDATA("download_field_cases.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray cases = QJsonDocument::fromJson(file.readAll())[u"cases"_s].toArray();
    QVERIFY(!cases.isEmpty());
    for (const QJsonValue &c : cases) {
        QTest::newRow(qPrintable(c[u"name"_s].toString()))
            << c[u"field"_s].toString() << c[u"links"_s].toArray() << c[u"fault"_s].toString();
    }
}

// The shared table of download fields: the links of those stored, as the client splits them,
// and the reason for those refused.
void TestImportProgram::downloadFieldsAreReadAsTheClientReadsThem()
{
    QFETCH(QString, field);
    QFETCH(QJsonArray, links);
    QFETCH(QString, fault);
    const service::DownloadLinks read = service::readDownloadLinks(field.toStdString());
    QVERIFY2(QString::fromStdString(read.fault).contains(fault), read.fault.c_str());
    QCOMPARE(read.fault.empty(), fault.isEmpty());
    std::vector<service::DownloadLink> expected;
    for (const QJsonValue &link : links)
        expected.push_back({link[0].toString().toStdString(), link[1].toString().toStdString()});
    QVERIFY(read.links == expected);
}

void TestImportProgram::deletesById_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("SQLite") << false;
    QTest::newRow("PostgreSQL") << true;
}

void TestImportProgram::deletesById()
{
    QFETCH(bool, postgres);
    const std::string database = catalogue(postgres);
    QVERIFY(!database.empty());
    const QString db = QString::fromStdString(database);

    const Run faulty = import({u"--database"_s, db, u"--delete-ids"_s, writeFile("100001\nabc\n")});
    QCOMPARE(faulty.exitCode, 1);
    QVERIFY2(faulty.err.contains(u"line 2: not a record id"_s), qPrintable(faulty.err));
    QCOMPARE(service::openCatalogueStore(database)->recordCount(), std::int64_t{50});

    // Ids not in the catalogue, and an id listed twice, are no fault.
    const Run run = import(
        {u"--database"_s, db, u"--delete-ids"_s, writeFile(" 100001 \n\n100002\n100002\n999\n")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out.trimmed(), u"qelvo-catalogue-import: removed 2 of 4 listed records"_s);
    const auto store = service::openCatalogueStore(database);
    QCOMPARE(store->recordCount(), std::int64_t{48});
    // The removed titles are gone from the title indexes too.
    service::SearchQuery query;
    query.field = service::SearchField::Title;
    std::int64_t found = 0;
    for (const CatalogueRecord &record : service::sampleCatalogue(2, 9)) {
        query.text = record.title;
        for (const CatalogueRecord &hit : store->search(query, 1000)->records)
            found += hit.id == record.id ? 1 : 0;
    }
    QCOMPARE(found, std::int64_t{0});
}

void TestImportProgram::refusesAPassword_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("environmentPassword");
    QTest::newRow("in the address")
        << u"postgresql://qelvo:s3cret-word@localhost/catalogue"_s << QString();
    QTest::newRow("as a parameter") << u"postgres:///catalogue?password=s3cret-word"_s << QString();
    QTest::newRow("in PGPASSWORD")
        << u"postgresql://qelvo@localhost/catalogue"_s << u"s3cret-word"_s;
}

// A password belongs in PGPASSFILE or ~/.pgpass, where only its owner reads it; the
// programs refuse one given any other way and never repeat it.
void TestImportProgram::refusesAPassword()
{
    QFETCH(QString, address);
    QFETCH(QString, environmentPassword);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environmentPassword.isEmpty())
        environment.insert(u"PGPASSWORD"_s, environmentPassword);
    process.setProcessEnvironment(environment);
    process.start(importProgram, {u"--database"_s, address, writeFile(goodLine)});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(u"PGPASSFILE"_s), qPrintable(err));
    QVERIFY(!err.contains(u"s3cret"_s));
    QVERIFY(!QString::fromUtf8(process.readAllStandardOutput()).contains(u"s3cret"_s));
}

void TestImportProgram::servingOrder_data()
{
    QTest::addColumn<QString>("newer");
    QTest::addColumn<qint64>("newerId");
    QTest::addColumn<QString>("older");
    QTest::addColumn<qint64>("olderId");
    QTest::newRow("later second") << u"2024-01-01 00:00:01"_s << 1LL << u"2024-01-01 00:00:00"_s
                                  << 2LL;
    QTest::newRow("same time, higher id")
        << u"2024-01-01 00:00:00"_s << 9LL << u"2024-01-01 00:00:00"_s << 8LL;
    QTest::newRow("leap day") << u"2024-03-01 00:00:00"_s << 1LL << u"2024-02-29 23:59:59"_s << 2LL;
    QTest::newRow("widest range") << u"2099-12-31 23:59:59"_s << qint64(service::minRecordId)
                                  << u"1970-01-01 00:00:00"_s << qint64(service::maxRecordId);
    QTest::newRow("highest ids") << u"1970-01-01 00:00:00"_s << qint64(service::maxRecordId)
                                 << u"1970-01-01 00:00:00"_s << qint64(service::maxRecordId - 1);
}

// Ranks ascend from the newest record to the oldest, the order pages are served in.
void TestImportProgram::servingOrder()
{
    QFETCH(QString, newer);
    QFETCH(qint64, newerId);
    QFETCH(QString, older);
    QFETCH(qint64, olderId);
    const std::int64_t first = service::servingRank(newer.toStdString(), newerId);
    const std::int64_t second = service::servingRank(older.toStdString(), olderId);
    QVERIFY(first >= 0);
    QVERIFY(first < second);
}

void TestImportProgram::errorsSayWhy_data()
{
    // %1 stands for a folder of the test's, holding good.jsonl, a catalogue c.sqlite and
    // notes.sqlite, which is no database; arguments are printf formats (\\265 is the byte B5).
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("no such file")
        << QStringList{u"--database=%1/c.sqlite"_s, u"%1/none.jsonl"_s}
        << u"%1/none.jsonl: cannot be opened: No such file or directory; nothing was stored"_s;
    QTest::newRow("a file name that is no text")
        << QStringList{u"--database=%1/c.sqlite"_s, u"%1/\\265.jsonl"_s}
        << u"%1/\\xB5.jsonl: cannot be opened: No such file or directory; nothing was stored"_s;
    QTest::newRow("no such catalogue")
        << QStringList{u"--database=%1/none.sqlite"_s, u"%1/good.jsonl"_s}
        << u"cannot open %1/none.sqlite: No such file or directory; nothing was stored"_s;
    QTest::newRow("no database") << QStringList{u"--database=%1/notes.sqlite"_s, u"%1/good.jsonl"_s}
                                 << u"%1/notes.sqlite: query failed: file is not a database; "
                                    u"nothing was stored"_s;
}

// An error names what failed and where: the input file for the file's faults, the catalogue
// for the catalogue's, with the system's reason, and bytes that are no text escaped.
void TestImportProgram::errorsSayWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    const QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString folder = directory.path();
    service::replaceCatalogue(QString(folder + u"/c.sqlite"_s).toStdString(),
                              service::sampleCatalogue(5, 1));
    QFile good(folder + u"/good.jsonl"_s);
    QFile notes(folder + u"/notes.sqlite"_s);
    QVERIFY(good.open(QIODevice::WriteOnly) && good.write(goodLine) > 0);
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("not a database\n") > 0);
    good.close();
    notes.close();
    for (QString &argument : arguments)
        argument.replace(u"%1"_s, folder);
    const Ended ended = runWithRawArguments(importProgram, arguments);
    QCOMPARE(ended.exitCode, 1);
    QCOMPARE(QString::fromUtf8(ended.err),
             u"qelvo-catalogue-import: "_s + QString(said).replace(u"%1"_s, folder) + u'\n');
}

QTEST_GUILESS_MAIN(TestImportProgram)
#include "tst_importprogram.moc"
