// A catalogue written by the programs of the previous format is rewritten in this one by
// `qelvo-catalogue-import --upgrade`, in both stores: every record is served as before under
// its id, a removed record's id still never comes back, and a service meeting the old format
// says how to upgrade it.

#include "catalogue_writes.h"
#include "postgres.h"
#include "sample_catalogue.h"
#include "service_fixture.h"
#include "sqlite.h"

#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace servicetest;

namespace {

// The tables and the mark the previous format lacked, taken away from a catalogue of today:
// what the programs of that format left (its other tables had today's shape).
void writtenInTheFormatBefore(const std::string &database, bool postgres)
{
    if (postgres) {
        const service::postgres::Connection db = service::postgres::connect(database);
        service::postgres::exec(db.get(), "DROP TABLE catalogue.record_keys CASCADE; "
                                          "UPDATE catalogue.state SET format = 3");
        return;
    }
    const service::sqlite::Database db =
        service::sqlite::open(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    service::sqlite::exec(db.get(), "DROP TABLE record_keys; DROP TABLE remark_trigrams; "
                                    "DROP TABLE remark_grams; PRAGMA user_version=3");
}

void setFormat(const std::string &database, bool postgres, int format)
{
    if (postgres) {
        const service::postgres::Connection db = service::postgres::connect(database);
        service::postgres::exec(db.get(),
                                "UPDATE catalogue.state SET format = " + std::to_string(format));
        return;
    }
    const service::sqlite::Database db =
        service::sqlite::open(database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    service::sqlite::exec(db.get(), ("PRAGMA user_version=" + std::to_string(format)).c_str());
}

} // namespace

class TestCatalogueUpgrade final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void upgradeKeepsEveryRecord_data();
    void upgradeKeepsEveryRecord();
    void tooOldIsRefused_data();
    void tooOldIsRefused();

private:
    std::string catalogue(bool postgres, const std::string &name);

    QTemporaryDir m_directory;
};

std::string TestCatalogueUpgrade::catalogue(bool postgres, const std::string &name)
{
    std::string error;
    const std::string database =
        postgres ? freshPostgresDatabase(name, error)
                 : m_directory.filePath(QString::fromStdString(name + ".sqlite")).toStdString();
    if (database.empty())
        QTest::qFail(error.c_str(), __FILE__, __LINE__);
    return database;
}

void TestCatalogueUpgrade::upgradeKeepsEveryRecord_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("SQLite") << false;
    QTest::newRow("PostgreSQL") << true;
}

void TestCatalogueUpgrade::upgradeKeepsEveryRecord()
{
    QFETCH(bool, postgres);
    const std::string database = catalogue(postgres, "upgraded");
    QVERIFY(!database.empty());
    service::replaceCatalogue(database, service::sampleCatalogue(45, 6));
    // The newest record goes: the next import must still not give its id again.
    const std::int64_t removedId =
        service::addRecords(database, service::sampleCatalogue(1, 7)).firstId;
    QCOMPARE(service::removeRecords(database, std::vector<std::int64_t>{removedId}), 1);

    const std::vector<std::string> targets = {
        catalogueTarget("page=1"), catalogueTarget("page=3"),
        catalogueTarget("q=" + percentEncode("电影") + "&t=0"), "/qelvo/categories.json"};
    std::vector<Reply> before;
    {
        RunningService running(database);
        QVERIFY2(running.isReady(), running.error().c_str());
        for (const std::string &target : targets)
            before.push_back(get(running.port(), target));
    }

    writtenInTheFormatBefore(database, postgres);
    {
        RunningService refusing(database);
        QVERIFY(!refusing.isReady());
        QVERIFY2(refusing.error().find("qelvo-catalogue-import") != std::string::npos &&
                     refusing.error().find("--upgrade") != std::string::npos,
                 refusing.error().c_str());
    }

    const service::UpgradedCatalogue upgraded = service::upgradeCatalogue(database);
    QCOMPARE(upgraded.formerFormat, 3);
    QCOMPARE(upgraded.format, 4);
    QCOMPARE(upgraded.records, 45);
    {
        RunningService running(database);
        QVERIFY2(running.isReady(), running.error().c_str());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const Reply after = get(running.port(), targets[i]);
            QCOMPARE(after.status, 200);
            QCOMPARE(after.body, before[i].body);
        }
    }
    QCOMPARE(service::addRecords(database, service::sampleCatalogue(1, 8)).firstId, removedId + 1);

    const service::UpgradedCatalogue again = service::upgradeCatalogue(database);
    QCOMPARE(again.formerFormat, again.format);
    QCOMPARE(again.records, 0);
}

void TestCatalogueUpgrade::tooOldIsRefused_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<int>("format");
    for (const bool postgres : {false, true}) {
        const char *store = postgres ? "PostgreSQL" : "SQLite";
        QTest::addRow("%s, format 2", store) << postgres << 2;
        QTest::addRow("%s, format 9", store) << postgres << 9;
    }
}

// A format the programs cannot read (older than the previous one, or newer than theirs) is
// left as it is, with the reason.
void TestCatalogueUpgrade::tooOldIsRefused()
{
    QFETCH(bool, postgres);
    QFETCH(int, format);
    const std::string database = catalogue(postgres, "not_upgraded");
    QVERIFY(!database.empty());
    service::replaceCatalogue(database, service::sampleCatalogue(5, 2));
    setFormat(database, postgres, format);
    try {
        service::upgradeCatalogue(database);
        QFAIL("an unreadable format was upgraded");
    } catch (const service::StoreError &refused) {
        const std::string reason = refused.what();
        QVERIFY2(reason.find("format " + std::to_string(format)) != std::string::npos,
                 reason.c_str());
    }
    setFormat(database, postgres, 4);
    RunningService running(database);
    QVERIFY2(running.isReady(), running.error().c_str());
    QCOMPARE(readBody(get(running.port(), catalogueTarget("page=1")).body).total, "5");
}

QTEST_GUILESS_MAIN(TestCatalogueUpgrade)
#include "tst_catalogueupgrade.moc"
