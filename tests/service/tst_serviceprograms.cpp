// The two programs as a user runs them: the generator writes a catalogue (but over no other
// catalogue unless told, and over nothing else at all), the service serves it, logs each
// request, outlives SIGHUP and stops cleanly on SIGINT and SIGTERM.

#include "service_fixture.h"
#include "sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace servicetest;
using namespace Qt::StringLiterals;

namespace {

// The macro must expand to a string literal, because QStringLiteral builds the string at compile
// time and cannot take a run-time value.
const QString generateProgram = QStringLiteral(QELVO_GENERATE_PROGRAM);
const QString serviceProgram = QStringLiteral(QELVO_SERVICE_PROGRAM);

// Reads the service's stderr until the start-up line names the port; -1 if it never does.
int waitForPort(QProcess &process, QByteArray &log)
{
    // The caller asks for port 0, so the number the system picked is known only from this line;
    // the first capture group holds its digits.
    const QRegularExpression started(
        u"at http://127\\.0\\.0\\.1:(\\d+)/qelvo/admin_upload\\.php"_s);
    // bytesAvailable() and waitForReadyRead() look at the process's current read channel, so the
    // caller must have set it to StandardError first. The second condition lets output that
    // arrived just before an exit still be searched.
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        // Output can arrive in pieces, so each piece is added to the caller's log and the whole of
        // it searched again. The caller keeps what was read here for its later checks.
        log += process.readAllStandardError();
        const auto match = started.match(QString::fromUtf8(log));
        if (match.hasMatch())
            return match.captured(1).toInt();
        // The ten seconds limit one silence, not the whole wait. False comes back on a timeout and
        // also when the process has ended, and either leads to -1.
        if (!process.waitForReadyRead(10000))
            break;
    }
    return -1;
}

// A copy of the catalogue at `source` whose table of records has a page of garbage where its
// oldest records were, as a disk or a copy gone wrong leaves it; empty when the copy could
// not be made.
QString damagedCopy(const QString &source, const QString &target)
{
    // QFile::copy never overwrites, so the target must not exist yet; if it does, the result is
    // empty.
    if (!QFile::copy(source, target))
        return {};
    std::int64_t page = 0;
    std::int64_t pageSize = 0;
    {
        // The inner block ends the life of the statement, then of the database object, before the
        // file is opened for writing below.
        const service::sqlite::Database db =
            service::sqlite::open(target.toStdString(), SQLITE_OPEN_READONLY);
        // dbstat has one row per page of each b-tree, and its path column sorts in tree order, so
        // the first row in descending order is the last leaf of the table. Interior pages and the
        // schema are not touched.
        const service::sqlite::Statement find = service::sqlite::prepare(
            db.get(), "SELECT pageno, (SELECT page_size FROM pragma_page_size) FROM dbstat "
                      "WHERE name = 'records' AND pagetype = 'leaf' ORDER BY path DESC LIMIT 1");
        // No row means the table has no leaf page to damage, and the caller gets the empty string.
        if (!service::sqlite::step(find.get()))
            return {};
        page = sqlite3_column_int64(find.get(), 0);
        pageSize = sqlite3_column_int64(find.get(), 1);
    }
    QFile file(target);
    // SQLite numbers pages from 1, so page 3 of a file with 4096-byte pages starts at byte 8192.
    // ReadWrite keeps the rest of the file, where WriteOnly alone would truncate it. The 200 bytes
    // cover the page's header, whose first byte must be a known b-tree page type, so SQLite
    // reports the page as corrupt instead of reading rows from it.
    if (!file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize) ||
        file.write(QByteArray(200, '\xb5')) != 200)
        return {};
    return target;
}

// A socket listening on a free loopback port, closed on destruction.
class Listener final
{
public:
    // The zeroed address leaves the port at 0, which lets the system choose a free one;
    // getsockname then writes the chosen port back into the same structure.
    Listener()
        : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The order matters: the port is fixed by bind, taken for connections by listen and only
        // then read back. If one call fails, the rest are skipped and m_port stays -1.
        if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 &&
            ::listen(m_socket, 1) == 0 &&
            ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_socket); }
    // A copy would own the same descriptor, and the second destructor would close a number that
    // may by then belong to something else.
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;
    int port() const { return m_port; }

private:
    int m_socket;
    // Stays -1 unless the whole set-up in the constructor succeeded, so a test has to check port()
    // before relying on it.
    int m_port = -1;
};

} // namespace

// Qt Test runs initTestCase first, then each test once per row of the _data slot of the same name.
// The tests share one generated catalogue of 300 records; those that damage a catalogue or let one
// be written over work on copies in directories of their own.
class TestServicePrograms final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void servesUntilSignalled_data();
    void servesUntilSignalled();
    void helpListsTheOptions_data();
    void helpListsTheOptions();
    void badArguments_data();
    void badArguments();
    void generatorWritesOverNothingUnasked_data();
    void generatorWritesOverNothingUnasked();
    void refusedFileIsLeftAsItWas();
    void damagedCatalogueIsRefused_data();
    void damagedCatalogueIsRefused();
    void damageMetWhileServingIsAnswered503();
    void errorsSayWhy_data();
    void errorsSayWhy();

private:
    // Removed with its contents when the test object is destroyed. The rows of badArguments and
    // errorsSayWhy refer to files that initTestCase puts here.
    QTemporaryDir m_directory;
    QString m_database;
};

// If a check fails here, Qt Test runs none of the tests, so they may take the sample catalogue and
// notes.sqlite for granted.
void TestServicePrograms::initTestCase()
{
    QVERIFY(m_directory.isValid());
    m_database = m_directory.filePath(u"sample.sqlite"_s);
    QProcess generate;
    // The generator's own error text goes straight to the test's stderr, which explains a failure
    // the checks below show only as a number.
    generate.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Other tests depend on the 300: the start-up line, the total, the 43 pages of 7 and the
    // refusal to overwrite all state it.
    generate.start(generateProgram,
                   {u"--database"_s, m_database, u"--records"_s, u"300"_s, u"--seed"_s, u"5"_s});
    QVERIFY(generate.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(generate.exitStatus(), QProcess::NormalExit);
    QCOMPARE(generate.exitCode(), 0);
    QVERIFY(QFile::exists(m_database));

    // Used by badArguments and errorsSayWhy as a file that exists and can be read but lacks
    // SQLite's header. The text is flushed when the QFile is destroyed at the end of this
    // function.
    QFile notCatalogue(m_directory.filePath(u"notes.sqlite"_s));
    QVERIFY(notCatalogue.open(QIODevice::WriteOnly));
    notCatalogue.write("not a database\n");
}

void TestServicePrograms::servesUntilSignalled_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// Started on a free port it answers, logs one line per request, ignores SIGHUP, and a stop
// signal ends it with exit code 0.
void TestServicePrograms::servesUntilSignalled()
{
    QFETCH(int, signalNumber);
    QProcess service;
    // Required by waitForPort and by the wait for SIGHUP lines below; with the default channel
    // they would wait for standard output.
    service.setReadChannel(QProcess::StandardError);
    // Seven records to a page make 300 records fill 42 pages and leave 6 for a 43rd, so the page
    // count also shows that a part page is counted.
    service.start(serviceProgram,
                  {u"--database"_s, m_database, u"--port"_s, u"0"_s, u"--page-size"_s, u"7"_s,
                   u"--max-age"_s, u"0"_s, u"--remembered-records"_s, u"0"_s});
    QVERIFY(service.waitForStarted());
    QByteArray log;
    const int port = waitForPort(service, log);
    // On failure the service's own stderr becomes the message, which usually tells why it did not
    // start.
    QVERIFY2(port > 0, log.constData());
    QVERIFY(log.contains("serving 300 records"));

    const Reply page = get(port, catalogueTarget("page=2"));
    QCOMPARE(page.status, 200);
    const Body body = readBody(page.body);
    // Page 2 of 43 is a full page, so it must hold exactly the page size.
    QCOMPARE(body.records.size(), std::size_t(7));
    QCOMPARE(page.cacheControl, std::string("max-age=0"));
    QCOMPARE(QString::fromStdString(body.total), u"300"_s);
    QCOMPARE(QString::fromStdString(body.pageCount), u"43"_s);
    QCOMPARE(get(port, "/nowhere").status, 404);

    // A hang-up is no stop signal: it is logged and the service goes on. Each is awaited in
    // the log, since two sent at once would be taken as one.
    for (int hangUp = 1; hangUp <= 2; ++hangUp) {
        ::kill(static_cast<pid_t>(service.processId()), SIGHUP);
        // At most 50 waits of 100 ms, about five seconds for each signal; the loop ends as soon as
        // the line for this hang-up is in the log.
        for (int wait = 0; wait < 50 && log.count("SIGHUP ignored") < hangUp; ++wait) {
            service.waitForReadyRead(100);
            log += service.readAllStandardError();
        }
        QCOMPARE(log.count("SIGHUP ignored"), hangUp);
        // Asks for page 3 after the first hang-up and page 4 after the second. The page 4 line is
        // looked for in the log at the end, which shows that logging also goes on after SIGHUP.
        QCOMPARE(get(port, catalogueTarget("page=" + std::to_string(2 + hangUp))).status, 200);
    }
    QCOMPARE(service.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(service.processId()), signalNumber);
    QVERIFY(service.waitForFinished(15000));
    // Read only after the process has ended, so the log is complete and its last line can be
    // checked below.
    log += service.readAllStandardError();
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.exitCode(), 0);
    // The spaces bound the match: "page=2 200 " fits neither page=21 nor a status that merely
    // begins with 200.
    QVERIFY2(log.contains(" GET /qelvo/admin_upload.php?page=2 200 "), log.constData());
    QVERIFY2(log.contains(" GET /nowhere 404 "), log.constData());
    QVERIFY2(log.contains(" GET /qelvo/admin_upload.php?page=4 200 "), log.constData());
    // Counted again over the complete log, so a line repeated late would show.
    QCOMPARE(log.count("SIGHUP ignored"), 2);
    QVERIFY(log.endsWith("stopped\n"));
}

void TestServicePrograms::helpListsTheOptions_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("service") << serviceProgram
                             << QStringList{u"--host"_s,
                                            u"--port"_s,
                                            u"--database"_s,
                                            u"--page-size"_s,
                                            u"--query-time-limit"_s,
                                            u"--max-client-connections"_s,
                                            u"--max-age"_s,
                                            u"--help"_s};
    QTest::newRow("generator") << generateProgram
                               << QStringList{u"--database"_s, u"--records"_s, u"--seed"_s,
                                              u"--replace"_s, u"--help"_s};
}

void TestServicePrograms::helpListsTheOptions()
{
    QFETCH(QString, program);
    QFETCH(QStringList, options);
    QProcess process;
    process.start(program, {u"--help"_s});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // Only the presence of each name is checked, so wording, order and further options in the help
    // text may change freely.
    for (const QString &option : options)
        QVERIFY2(text.contains(option), qPrintable(option));
}

void TestServicePrograms::badArguments_data()
{
    // Two codes are told apart: 2 when the command line itself is wrong, 1 when the arguments are
    // well formed but the file cannot be used.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("service without database") << serviceProgram << QStringList{} << 2;
    // No file x exists where the program runs. A service that went as far as opening it would end
    // with 1, as for the missing file below, so the 2 shows that options are judged first.
    QTest::newRow("unknown option")
        << serviceProgram << QStringList{u"--database"_s, u"x"_s, u"--colour"_s} << 2;
    QTest::newRow("page size zero")
        << serviceProgram << QStringList{u"--database"_s, u"x"_s, u"--page-size=0"_s} << 2;
    // One more than 65535, the highest port a 16-bit number can hold.
    QTest::newRow("port out of range")
        << serviceProgram << QStringList{u"--database"_s, u"x"_s, u"--port"_s, u"65536"_s} << 2;
    QTest::newRow("time limit too short")
        << serviceProgram << QStringList{u"--database"_s, u"x"_s, u"--query-time-limit=5"_s} << 2;
    QTest::newRow("no connections per client")
        << serviceProgram
        << QStringList{u"--database"_s, u"x"_s, u"--max-client-connections"_s, u"0"_s} << 2;
    QTest::newRow("negative max-age")
        << serviceProgram << QStringList{u"--database"_s, u"x"_s, u"--max-age=-1"_s} << 2;
    QTest::newRow("negative remembered records")
        << serviceProgram << QStringList{u"--database"_s, u"x"_s, u"--remembered-records=-1"_s}
        << 2;
    QTest::newRow("missing database file")
        << serviceProgram << QStringList{u"--database"_s, u"/nonexistent/catalogue.sqlite"_s} << 1;
    QTest::newRow("file that is not a catalogue")
        << serviceProgram << QStringList{u"--database"_s, m_directory.filePath(u"notes.sqlite"_s)}
        << 1;
    QTest::newRow("generator without database") << generateProgram << QStringList{} << 2;
    QTest::newRow("no records") << generateProgram
                                << QStringList{u"--database"_s, u"x"_s, u"--records"_s, u"0"_s}
                                << 2;
}

// Wrong arguments end the program with a message instead of serving or writing anything.
void TestServicePrograms::badArguments()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QProcess process;
    // The relative name x then resolves inside the temporary directory, so a file created by
    // mistake would land there and not where the tests were started.
    process.setWorkingDirectory(m_directory.path());
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY(!process.readAllStandardError().isEmpty());
}

void TestServicePrograms::generatorWritesOverNothingUnasked_data()
{
    // Names the state of the target before the run. The test compares these texts literally, and
    // one that matches no branch, such as "nothing", leaves the target absent.
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << u"nothing"_s << false << 0 << u"wrote 20 records"_s;
    QTest::newRow("empty file") << u"empty file"_s << false << 0 << u"wrote 20 records"_s;
    QTest::newRow("catalogue")
        << u"catalogue"_s << false << 1
        << u"target.sqlite holds a catalogue of 300 records; --replace to write over it"_s;
    QTest::newRow("catalogue, --replace") << u"catalogue"_s << true << 0 << u"wrote 20 records"_s;
    QTest::newRow("other tables, --replace")
        << u"other tables"_s << true << 1
        << u"target.sqlite holds a database that is not a catalogue (tables important, notes)"_s;
    QTest::newRow("no database, --replace")
        << u"text"_s << true << 1
        << u"target.sqlite cannot be read as a catalogue: file is not a database"_s;
}

// What a database holds is lost when a catalogue is written over it: a catalogue (with the
// records imported into it, which no file may hold) only when the operator says so; anything
// else never. A refusal leaves the file as it was, byte for byte.
void TestServicePrograms::generatorWritesOverNothingUnasked()
{
    QFETCH(QString, held);
    QFETCH(bool, replace);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A new directory for each row, so no row sees a target left by an earlier one.
    const QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString target = directory.filePath(u"target.sqlite"_s);
    // Opening for writing already creates the file, so the empty case needs no content.
    if (held == u"empty file"_s || held == u"text"_s) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(held == u"text"_s ? "notes of a meeting\n" : "");
    } else if (held == u"catalogue"_s) {
        QVERIFY(QFile::copy(m_database, target));
    } else if (held == u"other tables"_s) {
        const auto db =
            service::sqlite::open(target.toStdString(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        service::sqlite::exec(db.get(), "CREATE TABLE important(x); CREATE TABLE notes(y);"
                                        "INSERT INTO important VALUES(42)");
    }
    // Stays empty when there is no file. It is compared only in rows that expect a refusal, and
    // each of those has put a file there.
    QByteArray before;
    if (QFile file(target); file.open(QIODevice::ReadOnly))
        before = file.readAll();

    QProcess generate;
    QStringList arguments{u"--database"_s, target, u"--records"_s, u"20"_s};
    if (replace)
        arguments << u"--replace"_s;
    generate.start(generateProgram, arguments);
    QVERIFY(generate.waitForFinished(60000));
    QCOMPARE(generate.exitCode(), exitCode);
    // Success is reported on standard output and a refusal on standard error, so the expected exit
    // code decides which is searched.
    const QString said = QString::fromUtf8(exitCode == 0 ? generate.readAllStandardOutput()
                                                         : generate.readAllStandardError());
    QVERIFY2(said.contains(message), qPrintable(said));
    if (exitCode != 0) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
}

// The service refuses an empty file as no catalogue, and leaves it empty: nothing is written
// to a file before it is known to be a catalogue.
void TestServicePrograms::refusedFileIsLeftAsItWas()
{
    const QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString empty = directory.filePath(u"empty.sqlite"_s);
    // Opening and closing is enough to leave a file of zero bytes. SQLite accepts such a file as
    // an empty database, so the refusal has to come from the service's own check of the format.
    QFile file(empty);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess service;
    service.start(serviceProgram, {u"--database"_s, empty, u"--port"_s, u"0"_s});
    QVERIFY(service.waitForFinished(10000));
    QCOMPARE(service.exitCode(), 1);
    const QString said = QString::fromUtf8(service.readAllStandardError());
    QVERIFY2(said.contains(u"is not a catalogue of format"_s), qPrintable(said));
    QCOMPARE(QFileInfo(empty).size(), qint64(0));
    // SQLite keeps its write-ahead log beside the database under this suffix; one left here would
    // mean the refused file had been opened for more than reading.
    QVERIFY(!QFile::exists(empty + u"-wal"_s));
}

void TestServicePrograms::damagedCatalogueIsRefused_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    // The verdict of a successful check is expected on standard error too, because the test reads
    // only that channel for all rows.
    QTest::newRow("checked whole")
        << false << QStringList{u"--check"_s} << 0 << u"is a whole catalogue of 300 records"_s;
    QTest::newRow("checked damaged") << true << QStringList{u"--check"_s} << 1 << u"is damaged ("_s;
    QTest::newRow("started damaged")
        << true << QStringList{u"--port"_s, u"0"_s} << 1 << u"is damaged ("_s;
}

// A damaged catalogue is found before anything is served, by the check an operator runs and
// by the service's start alike, and named with the reason.
void TestServicePrograms::damagedCatalogueIsRefused()
{
    QFETCH(bool, damaged);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString target = directory.filePath(u"catalogue.sqlite"_s);
    // Both ways of making the file give an empty string on failure, so one check below covers
    // them.
    const QString database = damaged ? damagedCopy(m_database, target)
                                     : (QFile::copy(m_database, target) ? target : QString());
    QVERIFY(!database.isEmpty());
    QProcess service;
    service.start(serviceProgram, QStringList{u"--database"_s, database} + options);
    // Also proves that a damaged catalogue is not served: a service that started in spite of it
    // would still be running when the wait gives up.
    QVERIFY(service.waitForFinished(30000));
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    const QString err = QString::fromUtf8(service.readAllStandardError());
    QCOMPARE(service.exitCode(), exitCode);
    QVERIFY2(err.startsWith(u"qelvo-catalogue-service: "_s + database + u' '), qPrintable(err));
    QVERIFY2(err.contains(said), qPrintable(err));
    // Exactly one line, so the reason is neither repeated nor followed by other output.
    QCOMPARE(err.count(u'\n'), 1);
}

// Damage that comes while the service runs is met by a read: that request is answered 503,
// never with rows read from garbage, and the log names the file and SQLite's reason once.
void TestServicePrograms::damageMetWhileServingIsAnswered503()
{
    const QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString database = directory.filePath(u"catalogue.sqlite"_s);
    QVERIFY(QFile::copy(m_database, database));
    QProcess service;
    service.setReadChannel(QProcess::StandardError);
    service.start(serviceProgram, {u"--database"_s, database, u"--port"_s, u"0"_s,
                                   u"--remembered-records"_s, u"0"_s});
    QByteArray log;
    const int port = waitForPort(service, log);
    QVERIFY2(port > 0, log.constData());
    // The same damage written over the served file.
    const QString damaged = damagedCopy(m_database, directory.filePath(u"damaged.sqlite"_s));
    QVERIFY(!damaged.isEmpty());
    QFile from(damaged);
    QFile to(database);
    // ReadWrite overwrites the file in place. Removing it and copying the damaged one to its name
    // would leave the running service with its open handle on the old, whole file.
    QVERIFY(from.open(QIODevice::ReadOnly) && to.open(QIODevice::ReadWrite));
    QCOMPARE(to.write(from.readAll()), from.size());
    // Closing flushes what QFile still buffers, so the damage is in the file before the first
    // request.
    to.close();

    // The last page holds the oldest records.
    for (int asked = 0; asked < 2; ++asked) {
        // No page size is given here; page 15 being the last of 300 records means 20 to a page.
        // Asking twice shows that the answer stays 503 while the log, checked below, gets the
        // reason once.
        const Reply reply = get(port, catalogueTarget("page=15"));
        QCOMPARE(reply.status, 503);
        QCOMPARE(reply.body, std::string("catalogue unavailable\n"));
    }
    ::kill(static_cast<pid_t>(service.processId()), SIGTERM);
    QVERIFY(service.waitForFinished(15000));
    log += service.readAllStandardError();
    const QString said = QString::fromUtf8(log);
    // This is SQLite's own text for SQLITE_CORRUPT. It must appear once although two requests met
    // the damage.
    QCOMPARE(said.count(u"database disk image is malformed"_s), 1);
    QVERIFY2(said.contains(database + u": "_s), qPrintable(said));
}

void TestServicePrograms::errorsSayWhy_data()
{
    // In every text, %1 stands for a folder of the test's and %2 for a busy port; arguments
    // are printf formats (\\265 is the byte B5, no text on its own).
    QTest::addColumn<bool>("generator");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    // Option and value form one argument, and each row appends a file name to it.
    const QString open = u"--database=%1/"_s;
    QTest::newRow("service: no such file")
        << false << QStringList{open + u"none.sqlite"_s}
        << u"qelvo-catalogue-service: cannot open %1/none.sqlite: No such file or directory"_s;
    QTest::newRow("service: no such folder")
        << false << QStringList{open + u"nowhere/c.sqlite"_s}
        << u"qelvo-catalogue-service: cannot open %1/nowhere/c.sqlite: No such file or directory"_s;
    // Octal 265 is 2*64 + 6*8 + 5 = 181, or B5 in hexadecimal. Alone it is not valid UTF-8, so the
    // message is expected to show it as the four characters \xB5.
    QTest::newRow("service: a name that is no text")
        << false << QStringList{open + u"\\265.sqlite"_s}
        << u"qelvo-catalogue-service: cannot open %1/\\xB5.sqlite: No such file or directory"_s;
    QTest::newRow("service: no database")
        << false << QStringList{open + u"notes.sqlite"_s}
        << u"qelvo-catalogue-service: %1/notes.sqlite: query failed: file is not a database"_s;
    // Uses the whole sample catalogue, so that the start gets past the file and fails at the
    // address.
    QTest::newRow("service: port in use")
        << false << QStringList{open + u"sample.sqlite"_s, u"--port=%2"_s}
        << u"qelvo-catalogue-service: cannot listen on 127.0.0.1 port %2: Address already in use"_s;
    // The top-level name .invalid is reserved and never resolves, so the row needs no particular
    // network.
    QTest::newRow("service: unknown host")
        << false
        << QStringList{open + u"sample.sqlite"_s, u"--host=nosuch.invalid"_s, u"--port=0"_s}
        << u"qelvo-catalogue-service: cannot listen on nosuch.invalid port 0: Name or service not "
           u"known"_s;
    // The path in the message ends in .partial: the generator opens a file of that name beside the
    // target, not the target itself.
    QTest::newRow("generator: no such folder")
        << true << QStringList{open + u"nowhere\\265/c.sqlite"_s}
        << u"qelvo-catalogue-generate: cannot open %1/nowhere\\xB5/c.sqlite.partial: No such file "
           u"or directory"_s;
    QTest::newRow("generator: no database") << true << QStringList{open + u"notes.sqlite"_s}
                                            << u"qelvo-catalogue-generate: %1/notes.sqlite cannot "
                                               u"be read as a catalogue: file is not a "
                                               u"database"_s;
}

// Each error names what failed, where (the file or the address, bytes that are no text
// escaped) and the system's own reason, on one line of stderr, with exit status 1.
void TestServicePrograms::errorsSayWhy()
{
    QFETCH(bool, generator);
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    // Must live until the program has ended; its destructor gives the port back, and the service
    // could then listen on it.
    const Listener busy;
    QVERIFY(busy.port() > 0);
    const QString folder = m_directory.path();
    // Takes its text by value because replace changes it in place. Texts without a placeholder
    // pass through unchanged, so the same function serves arguments and expected messages.
    const auto filledIn = [&](QString text) {
        return text.replace(u"%1"_s, folder).replace(u"%2"_s, QString::number(busy.port()));
    };
    for (QString &argument : arguments)
        argument = filledIn(argument);
    // QProcess encodes its arguments from QString, which cannot stand for a lone byte B5, so the
    // arguments go through this helper as printf formats.
    const Ended ended =
        runWithRawArguments(generator ? generateProgram : serviceProgram, arguments);
    QCOMPARE(ended.exitCode, 1);
    // The whole of stderr is compared, newline included, so an extra line or a different reason
    // fails the row.
    QCOMPARE(QString::fromUtf8(ended.err), filledIn(said) + u'\n');
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestServicePrograms)
#include "tst_serviceprograms.moc"
