// An import stopped at any moment, or left half done by a writer that died, never takes the
// SQLite catalogue down: the service starts and answers exactly as before the import, and
// while a large import runs, readers go on being answered.

#include "catalogue_snapshot.h"
#include "catalogue_writes.h"
#include "manual_clock.h"
#include "sample_catalogue.h"
#include "service_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>

using namespace servicetest;
using namespace Qt::StringLiterals;

namespace {

const QString importProgram = QStringLiteral(QELVO_IMPORT_PROGRAM);

// Requests whose answers must not change: the start page, a page further on, a category
// search over several categories and title searches through both title indexes.
const std::vector<std::string> probes = {
    catalogueTarget(""),
    catalogueTarget("page=7"),
    catalogueTarget("q=" + percentEncode("电影") + "&page=2"),
    catalogueTarget("q=" + percentEncode("国语") + "&t=1"),
    catalogueTarget("q=" + percentEncode("版") + "&t=1"),
};

std::vector<std::string> answersOf(int port)
{
    std::vector<std::string> answers;
    for (const std::string &target : probes) {
        const Reply reply = get(port, target);
        answers.push_back(std::to_string(reply.status) + " " + reply.body);
    }
    return answers;
}

// Bytes in the write-ahead log of the catalogue at `database`: how far an import has gone in
// writing the catalogue itself (its records wait in a temporary file of its own before that).
qint64 logBytes(const QString &database)
{
    return QFileInfo(database + u"-wal"_s).size();
}

// Follows `import` until `reached` holds, or the import has ended; returns whether `reached`
// held while it still ran. However slow the machine, the import's own progress decides.
template <typename Condition> bool whileRunning(QProcess &import, Condition reached)
{
    while (import.state() != QProcess::NotRunning) {
        if (reached())
            return true;
        import.waitForFinished(10);
    }
    return false;
}

} // namespace

class TestInterruptedImport final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void stoppedImportLeavesTheCatalogue_data();
    void stoppedImportLeavesTheCatalogue();
    void readersAreAnsweredDuringALargeImport();
    void leftoverJournalIsRolledBackAtStart();

private:
    // A fresh copy of the base catalogue, never served before.
    QString copyOfBase();

    QTemporaryDir m_directory;
    QString m_base;
    QString m_records;
    std::vector<std::string> m_expected;
    int m_copies = 0;
};

void TestInterruptedImport::initTestCase()
{
    QVERIFY(m_directory.isValid());
    m_base = m_directory.filePath(u"base.sqlite"_s);
    service::replaceCatalogue(m_base.toStdString(), service::sampleCatalogue(2000, 3));

    // Large enough that writing it takes the importer a good while, so that it can be stopped
    // in the middle and readers meet it.
    QFile records(m_directory.filePath(u"records.jsonl"_s));
    QVERIFY(records.open(QIODevice::WriteOnly));
    for (const service::CatalogueRecord &record : service::sampleCatalogue(40000, 11)) {
        const QJsonObject line{{u"category"_s, QString::fromStdString(record.category)},
                               {u"title"_s, QString::fromStdString(record.title)},
                               {u"remark"_s, QString::fromStdString(record.remark)},
                               {u"updateTime"_s, QString::fromStdString(record.updateTime)},
                               {u"downloadField"_s, QString::fromStdString(record.downloadField)}};
        records.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    }
    records.close();
    m_records = records.fileName();

    const RunningService service(copyOfBase().toStdString());
    QVERIFY2(service.isReady(), service.error().c_str());
    m_expected = answersOf(service.port());
    for (const std::string &answer : m_expected)
        QVERIFY2(answer.starts_with("200 "), answer.c_str());
}

QString TestInterruptedImport::copyOfBase()
{
    const QString copy = m_directory.filePath(u"catalogue-%1.sqlite"_s.arg(++m_copies));
    std::filesystem::copy_file(m_base.toStdString(), copy.toStdString());
    return copy;
}

void TestInterruptedImport::stoppedImportLeavesTheCatalogue_data()
{
    QTest::addColumn<int>("signal");
    // How much the import has written into the catalogue's log when it is stopped; 0: as
    // soon as it runs, while it is still reading its input.
    QTest::addColumn<qint64>("writtenBytes");
    QTest::newRow("SIGINT at once") << SIGINT << qint64(0);
    QTest::newRow("SIGKILL at once") << SIGKILL << qint64(0);
    QTest::newRow("SIGKILL as it starts writing") << SIGKILL << qint64(1 << 20);
    QTest::newRow("SIGINT deep in writing") << SIGINT << qint64(16 << 20);
    QTest::newRow("SIGTERM deep in writing") << SIGTERM << qint64(16 << 20);
    QTest::newRow("SIGKILL deep in writing") << SIGKILL << qint64(16 << 20);
}

// Whenever an import is stopped, the catalogue is left as it was: a service started on it
// afterwards gives every answer it gave before, byte for byte.
void TestInterruptedImport::stoppedImportLeavesTheCatalogue()
{
    QFETCH(int, signal);
    QFETCH(qint64, writtenBytes);
    const QString database = copyOfBase();

    QProcess import;
    import.start(importProgram, {u"--database"_s, database, m_records});
    QVERIFY(import.waitForStarted(10000));
    const qint64 pid = import.processId();
    QVERIFY2(whileRunning(import, [&] { return logBytes(database) >= writtenBytes; }),
             "the import ended before it wrote that much");
    ::kill(static_cast<pid_t>(pid), signal);
    QVERIFY(import.waitForFinished(-1));
    QVERIFY2(import.exitStatus() == QProcess::CrashExit, "the import ended before it was stopped");

    const RunningService service(database.toStdString());
    QVERIFY2(service.isReady(), service.error().c_str());
    QCOMPARE(answersOf(service.port()), m_expected);
}

// Readers are never locked out by a writer: requests made while a large import runs are
// answered while it still runs, and the import shows once it is done. A reader held back
// until the import committed would be answered only as the import ends, so many answers that
// come back before it ends show that none waited for it, on a machine of any speed.
void TestInterruptedImport::readersAreAnsweredDuringALargeImport()
{
    const QString database = copyOfBase();
    ManualClock clock;
    service::StoreLimits limits = unhurried(service::StoreLimits{});
    limits.now = clock.reading();
    const RunningService service(database.toStdString(), unhurried(service::ServerSettings{}),
                                 limits);
    QVERIFY2(service.isReady(), service.error().c_str());

    QProcess import;
    import.start(importProgram, {u"--database"_s, database, m_records});
    QVERIFY(import.waitForStarted(-1));
    int answeredWhileRunning = 0;
    // Until the import has written into the catalogue's log: its transaction is open.
    whileRunning(import, [&] { return logBytes(database) > 0; });
    while (import.state() != QProcess::NotRunning) {
        const Reply reply = get(service.port(), probes[answeredWhileRunning % probes.size()]);
        QCOMPARE(reply.status, 200);
        import.waitForFinished(0);
        if (import.state() != QProcess::NotRunning)
            ++answeredWhileRunning;
    }
    QVERIFY2(import.exitStatus() == QProcess::NormalExit && import.exitCode() == 0,
             import.readAllStandardError().constData());
    QVERIFY2(answeredWhileRunning >= 10, qPrintable(QString::number(answeredWhileRunning)));
    clock.advance(service::CatalogueSnapshot::checkInterval);
    QCOMPARE(readBody(get(service.port(), catalogueTarget("page=1")).body).total, "42000");
}

// A writer that died in the middle of a transaction left its rollback journal (as an import
// did before the catalogue was kept in write-ahead-log mode): the service rolls it back when it
// opens the file and serves the last committed catalogue.
void TestInterruptedImport::leftoverJournalIsRolledBackAtStart()
{
    const QString database = copyOfBase();
    const std::string path = database.toStdString();
    // The half-done writer runs in a child that ends without committing or closing, so that
    // its journal stays hot and its changed pages are already in the file.
    const pid_t writer = ::fork();
    if (writer == 0) {
        sqlite3 *db = nullptr;
        const bool wrote =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db,
                         "PRAGMA journal_mode=DELETE; PRAGMA cache_size=10; BEGIN;"
                         "DELETE FROM records; UPDATE catalogue_state SET version = version + 1;",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
        ::_exit(wrote ? 0 : 1);
    }
    QVERIFY(writer > 0);
    int status = 0;
    QCOMPARE(::waitpid(writer, &status, 0), writer);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY2(QFileInfo(database + u"-journal"_s).size() > 0, "the writer left no journal");

    const RunningService service(path);
    QVERIFY2(service.isReady(), service.error().c_str());
    QCOMPARE(answersOf(service.port()), m_expected);
    QVERIFY(!QFileInfo::exists(database + u"-journal"_s));
}

QTEST_APPLESS_MAIN(TestInterruptedImport)
#include "tst_interruptedimport.moc"
