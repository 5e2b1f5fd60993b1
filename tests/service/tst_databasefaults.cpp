// What a request meets when the database is slow, frozen, gone or wrong: a 503 within the time
// limit, a log line per kind of failure rather than per request, connection attempts a few
// times a second at most, and service again once the database is back; a 500 for a fault that
// asking again will not mend; and searches of one kind never hold every worker. The faults are
// made for real: a query longer than the limit, a lock, the tests' own PostgreSQL server
// stopped with SIGSTOP, a server that goes away behind a proxy, connections the server ends,
// a table dropped. Every wait is bounded. Nothing here is timed against the wall clock: the
// stores' own clock, which paces their checks and their attempts to connect again, is moved by
// hand, and a request stopped at the time limit shows by its answer while the fault still
// holds.

#include "catalogue_server.h"
#include "catalogue_snapshot.h"
#include "catalogue_writes.h"
#include "manual_clock.h"
#include "postgres.h"
#include "postgres_store.h"
#include "sample_catalogue.h"
#include "service_fixture.h"

#include <QScopeGuard>
#include <QTest>

#include <signal.h>

#include <dirent.h>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <thread>

using namespace servicetest;
using namespace std::chrono_literals;
using service::CatalogueRecord;

namespace {

const std::string startPage = catalogueTarget("page=1");

// A time limit that a sound database meets even on a loaded machine; the faults below take
// it whole.
constexpr std::chrono::milliseconds ampleLimit = 2000ms;

service::StoreLimits timeLimit(std::chrono::milliseconds limit, const ManualClock &clock = {})
{
    service::StoreLimits limits;
    limits.queryTimeLimit = limit;
    limits.now = clock.reading();
    return limits;
}

// Time enough for a store to check its catalogue's version again and to try a database that
// was unreachable again, however long it has been gone.
void passEveryPause(ManualClock &clock)
{
    clock.advance(std::max<std::chrono::steady_clock::duration>(
        service::CatalogueSnapshot::checkInterval, service::PostgresStore::longestRetry));
}

service::ServerSettings loggingTo(LogLines &log)
{
    service::ServerSettings settings;
    settings.log = log.sink();
    return unhurried(settings);
}

// Stops the tests' PostgreSQL server and every process of it with SIGSTOP, as a machine that
// hangs would; lets them go on when it goes.
class FrozenServer final
{
public:
    explicit FrozenServer(const std::string &host)
    {
        std::ifstream pidFile(host + "/data/postmaster.pid");
        pid_t postmaster = 0;
        pidFile >> postmaster;
        if (postmaster <= 0)
            return;
        m_processes.push_back(postmaster);
        if (DIR *proc = ::opendir("/proc")) {
            while (const dirent *entry = ::readdir(proc)) {
                const pid_t pid = std::atoi(entry->d_name);
                std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
                std::string line;
                if (pid <= 0 || !std::getline(stat, line))
                    continue;
                // "pid (name) state ppid ...": the name may hold spaces, not ')'.
                std::istringstream rest(line.substr(line.rfind(')') + 1));
                char state = 0;
                pid_t parent = 0;
                rest >> state >> parent;
                if (parent == postmaster)
                    m_processes.push_back(pid);
            }
            ::closedir(proc);
        }
        for (const pid_t pid : m_processes)
            ::kill(pid, SIGSTOP);
    }
    ~FrozenServer() { thaw(); }
    FrozenServer(const FrozenServer &) = delete;
    FrozenServer &operator=(const FrozenServer &) = delete;

    bool isFrozen() const { return !m_processes.empty(); }
    void thaw()
    {
        for (const pid_t pid : m_processes)
            ::kill(pid, SIGCONT);
        m_processes.clear();
    }

private:
    std::vector<pid_t> m_processes;
};

// Whether `target` is answered 200 once the store may try the database again: the first
// request after the pause may still meet a connection from before the fault, the next not.
bool servedAgain(int port, const std::string &target, ManualClock &clock)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        passEveryPause(clock);
        if (get(port, target).status == 200)
            return true;
    }
    return false;
}

// A store that fails every search by throwing what `fail` throws.
class ThrowingStore final : public service::CatalogueStore
{
public:
    explicit ThrowingStore(std::function<void()> fail)
        : m_fail(std::move(fail))
    {
    }
    std::shared_ptr<const service::ResultPage> search(const service::SearchQuery &,
                                                      std::int64_t) const override
    {
        m_fail();
        return {};
    }
    std::shared_ptr<const service::CategoriesPage>
    categories(const service::SearchQuery &) const override
    {
        m_fail();
        return {};
    }
    std::shared_ptr<const service::ResultPage> rememberedSearch(const service::SearchQuery &,
                                                                std::int64_t) const override
    {
        return nullptr;
    }
    std::shared_ptr<const service::CategoriesPage>
    rememberedCategories(const service::SearchQuery &) const override
    {
        return nullptr;
    }
    std::int64_t recordCount() const override { return 0; }

private:
    std::function<void()> m_fail;
};

} // namespace

class TestDatabaseFaults final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void queryOverTheTimeLimit_data();
    void queryOverTheTimeLimit();
    void frozenPostgresAnswersWithinTheLimit();
    void lockedWhileConnectingIsNoOutage();
    void gonePostgresIsTriedWithBackoff();
    void oneKindNeverHoldsEveryWorker();
    void stateGivesTheKind_data();
    void stateGivesTheKind();
    void unreadableIntegerIsAFault_data();
    void unreadableIntegerIsAFault();
    void failureKindGivesTheAnswer_data();
    void failureKindGivesTheAnswer();
    void anythingThrownIsAnswered_data();
    void anythingThrownIsAnswered();

private:
    // A fresh PostgreSQL database `name` with 50 sample records; empty with a failure.
    std::string postgresCatalogue(const std::string &name);

    QTemporaryDir m_directory;
};

void TestDatabaseFaults::initTestCase()
{
    QVERIFY(m_directory.isValid());
    QVERIFY2(!testPostgresHost().empty(), "run through CTest, which starts PostgreSQL");
}

std::string TestDatabaseFaults::postgresCatalogue(const std::string &name)
{
    std::string error;
    const std::string database = freshPostgresDatabase(name, error);
    if (database.empty()) {
        QTest::qFail(error.c_str(), __FILE__, __LINE__);
        return {};
    }
    service::replaceCatalogue(database, service::sampleCatalogue(50, 4));
    return database;
}

void TestDatabaseFaults::queryOverTheTimeLimit_data()
{
    QTest::addColumn<bool>("postgres");
    // A title search that counts 30,000 matches, against a limit of 1 ms.
    QTest::newRow("SQLite, a long count") << false;
    // A page of records locked by another transaction, against a limit of 2 s.
    QTest::newRow("PostgreSQL, a lock") << true;
}

// A query that goes past the time limit is stopped there and answered 503; the log says so
// once, not once per request; the store then serves again.
void TestDatabaseFaults::queryOverTheTimeLimit()
{
    QFETCH(bool, postgres);
    LogLines log;
    std::unique_ptr<RunningService> service;
    service::postgres::Connection locker;
    std::string slowTarget;
    std::chrono::milliseconds limit{};
    if (postgres) {
        const std::string database = postgresCatalogue("time_limit");
        QVERIFY(!database.empty());
        limit = ampleLimit;
        service = std::make_unique<RunningService>(database, loggingTo(log), timeLimit(limit));
        QVERIFY2(service->isReady(), service->error().c_str());
        QCOMPARE(get(service->port(), startPage).status, 200);
        locker = service::postgres::connect(database);
        service::postgres::exec(locker.get(), "BEGIN; LOCK TABLE catalogue.records");
        // The start page, answered just now, may be answered again from memory.
        slowTarget = catalogueTarget("page=2");
    } else {
        std::vector<CatalogueRecord> records;
        for (int i = 1; i <= 30'000; ++i) {
            CatalogueRecord record;
            record.id = i;
            record.category = "源码";
            record.title = "aaaa " + std::to_string(i);
            record.updateTime = "2024-01-01 00:00:00";
            records.push_back(std::move(record));
        }
        limit = 1ms;
        service = std::make_unique<RunningService>(records, loggingTo(log), timeLimit(limit));
        QVERIFY2(service->isReady(), service->error().c_str());
        slowTarget = catalogueTarget("page=1&q=" + percentEncode("aaaa 1") + "&t=1");
    }

    // Answered while the lock still holds (or the count would go on): the query was stopped.
    for (int i = 0; i < 3; ++i) {
        const Reply reply = get(service->port(), slowTarget);
        QCOMPARE(reply.status, 503);
        QCOMPARE(reply.body, std::string("catalogue query took too long\n"));
    }
    QCOMPARE(log.containing("past the time limit").size(), std::size_t(1));
    if (postgres) {
        service::postgres::exec(locker.get(), "ROLLBACK");
        QCOMPARE(get(service->port(), slowTarget).status, 200);
    }
    // Answers that need no long query are not held up.
    QCOMPARE(get(service->port(), "/").status, 200);
}

// With the server frozen, each request is answered 503 while it stays frozen (so within the
// time limit, or at once once the store knows it unreachable); the log says once that the
// database is unreachable and once that it is back.
void TestDatabaseFaults::frozenPostgresAnswersWithinTheLimit()
{
    const std::string database = postgresCatalogue("frozen");
    QVERIFY(!database.empty());
    LogLines log;
    ManualClock clock;
    const RunningService service(database, loggingTo(log), timeLimit(ampleLimit, clock));
    QVERIFY2(service.isReady(), service.error().c_str());
    QCOMPARE(get(service.port(), startPage).status, 200);

    {
        FrozenServer frozen(testPostgresHost());
        QVERIFY(frozen.isFrozen());
        // The start page, answered just before, may be answered again from memory until the
        // catalogue's version has gone unconfirmed for one check interval.
        clock.advance(service::CatalogueSnapshot::checkInterval);
        for (int i = 0; i < 8; ++i) {
            const Reply reply =
                get(service.port(), catalogueTarget("page=" + std::to_string(i + 1)));
            QCOMPARE(reply.status, 503);
        }
    }
    QVERIFY(servedAgain(service.port(), startPage, clock));
    QVERIFY(log.waitFor("reachable again", 1, 1000));
    QCOMPARE(log.containing("unreachable since").size(), std::size_t(1));
    QCOMPARE(log.containing("reachable again").size(), std::size_t(1));
}

// A connection opened while the records are locked cannot prepare its statements within the
// time limit. Its request is answered 503 as too slow, like the one that met the lock on a
// connection it had; the server answered, so it is not taken for unreachable.
void TestDatabaseFaults::lockedWhileConnectingIsNoOutage()
{
    const std::string database = postgresCatalogue("locked_connect");
    QVERIFY(!database.empty());
    LogLines log;
    const RunningService service(database, loggingTo(log), timeLimit(ampleLimit));
    QVERIFY2(service.isReady(), service.error().c_str());
    // The service holds one connection now.
    QCOMPARE(get(service.port(), startPage).status, 200);
    service::postgres::Connection locker = service::postgres::connect(database);
    service::postgres::exec(locker.get(), "BEGIN; LOCK TABLE catalogue.records");
    // At once, so that one takes the connection there is and the other opens one.
    std::vector<std::future<Reply>> slow;
    for (int page = 2; page <= 3; ++page) {
        slow.push_back(std::async(std::launch::async, [&service, page] {
            return get(service.port(), catalogueTarget("page=" + std::to_string(page)));
        }));
    }
    for (std::future<Reply> &reply : slow) {
        const Reply answered = reply.get();
        QCOMPARE(answered.status, 503);
        QCOMPARE(answered.body, std::string("catalogue query took too long\n"));
    }
    service::postgres::exec(locker.get(), "ROLLBACK");
    QCOMPARE(get(service.port(), catalogueTarget("page=2")).status, 200);
    QVERIFY(log.containing("unreachable since").empty());
}

// With the server gone, requests are answered 503, and the store connects again only once
// its pause is over, pausing twice as long each time up to 2 s; in between, requests are
// answered without an attempt. Once the server is back it serves again.
void TestDatabaseFaults::gonePostgresIsTriedWithBackoff()
{
    const std::string direct = postgresCatalogue("gone");
    QVERIFY(!direct.empty());
    PostgresProxy proxy(testPostgresHost());
    QVERIFY(proxy.isReady());
    const std::string database = "postgresql:///gone?host=" + proxy.host() + "&user=qelvo";
    LogLines log;
    ManualClock clock;
    const RunningService service(database, loggingTo(log), timeLimit(ampleLimit, clock));
    QVERIFY2(service.isReady(), service.error().c_str());
    QCOMPARE(get(service.port(), startPage).status, 200);

    proxy.setGone(true);
    // As above, for the start page.
    clock.advance(service::CatalogueSnapshot::checkInterval);
    int page = 0;
    const auto ask = [&] {
        return get(service.port(), catalogueTarget("page=" + std::to_string(++page))).status;
    };
    // The connection it had is cut, and the next one cannot be made: unreachable.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(ask(), 503);
    QCOMPARE(log.containing("unreachable since").size(), std::size_t(1));
    int attempts = proxy.attempts();
    for (int i = 0; i < 10; ++i)
        QCOMPARE(ask(), 503);
    QCOMPARE(proxy.attempts(), attempts);
    using std::chrono::milliseconds;
    for (const milliseconds pause : {250ms, 500ms, 1000ms, 2000ms, 2000ms}) {
        clock.advance(pause - 1ms);
        QCOMPARE(ask(), 503);
        QCOMPARE(proxy.attempts(), attempts);
        clock.advance(1ms);
        QCOMPARE(ask(), 503);
        QVERIFY2(proxy.attempts() > attempts, qPrintable(QString::number(pause.count())));
        attempts = proxy.attempts();
    }

    proxy.setGone(false);
    QVERIFY(servedAgain(service.port(), startPage, clock));
    QVERIFY(log.waitFor("reachable again", 1, 1000));
    QCOMPARE(log.containing("reachable again").size(), std::size_t(1));
    QCOMPARE(log.containing("unreachable since").size(), std::size_t(1));
}

// Searches of one kind (here later pages of the whole catalogue, held up by a lock) hold at
// most all workers but one: a search of another kind is answered meanwhile.
void TestDatabaseFaults::oneKindNeverHoldsEveryWorker()
{
    const std::string database = postgresCatalogue("worker_share");
    QVERIFY(!database.empty());
    LogLines log;
    service::ServerSettings settings = loggingTo(log);
    // Longer than the test can take: the held searches wait for the lock, not for a limit.
    settings.queueTimeLimit = 10min;
    const RunningService service(database, settings, timeLimit(10min));
    QVERIFY2(service.isReady(), service.error().c_str());
    QCOMPARE(get(service.port(), startPage).status, 200);

    // Each worker's connection is opened before the lock: a new one could not even prepare its
    // statements under it. The locker's own connection, which goes by the same name, is not
    // one of them.
    service::postgres::Connection locker = service::postgres::connect(database);
    const auto open = [&locker] {
        return service::postgres::integer(
            service::postgres::query(locker.get(),
                                     "SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                     "'worker_share' AND application_name = 'qelvo-catalogue' "
                                     "AND pid <> pg_backend_pid()")
                .get(),
            0, 0);
    };
    for (int round = 0; round < 20 && open() < 4; ++round) {
        std::vector<std::future<int>> warming;
        for (int i = 0; i < 16; ++i) {
            // Searches not asked before, which no remembered answer saves from a connection;
            // first and later pages, which two classes of workers serve.
            const std::string target = "page=" + std::to_string(1 + i % 2) + "&q=r" +
                                       std::to_string(round) + "i" + std::to_string(i) + "&t=1";
            warming.push_back(std::async(std::launch::async, [&service, target] {
                return get(service.port(), catalogueTarget(target)).status;
            }));
        }
        for (std::future<int> &status : warming)
            QCOMPARE(status.get(), 200);
    }
    QVERIFY(open() >= 4);
    service::postgres::exec(locker.get(), "BEGIN; LOCK TABLE catalogue.records");
    std::vector<std::future<int>> held;
    for (int i = 0; i < 8; ++i) {
        held.push_back(std::async(std::launch::async, [&service, i] {
            return get(service.port(), catalogueTarget("page=" + std::to_string(2 + i % 2))).status;
        }));
    }
    // The two pages are read once each, however many ask for them, on the workers they may
    // have (all but one of the four): both reads wait for the lock.
    const auto waitingForTheLock = [&locker] {
        return service::postgres::integer(
            service::postgres::query(locker.get(),
                                     "SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                     "'worker_share' AND wait_event_type = 'Lock'")
                .get(),
            0, 0);
    };
    QTRY_COMPARE_WITH_TIMEOUT(waitingForTheLock(), std::int64_t{2}, 10000);
    // A category that matches nothing is answered without reading the records, while the
    // others are still held.
    const Reply other = get(service.port(), catalogueTarget("page=1&q=zzzz&t=0"));
    QCOMPARE(other.status, 200);
    for (std::future<int> &status : held)
        QVERIFY(status.wait_for(0s) == std::future_status::timeout);
    service::postgres::exec(locker.get(), "ROLLBACK");
    for (std::future<int> &status : held)
        QVERIFY(status.wait_for(10s) == std::future_status::ready);
}

void TestDatabaseFaults::stateGivesTheKind_data()
{
    using Kind = service::StoreError::Kind;
    QTest::addColumn<std::string>("state");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("connection failure") << std::string("08006") << Kind::Retryable;
    QTest::newRow("cannot connect") << std::string("08001") << Kind::Retryable;
    QTest::newRow("admin shutdown") << std::string("57P01") << Kind::Retryable;
    QTest::newRow("crash shutdown") << std::string("57P02") << Kind::Retryable;
    QTest::newRow("cannot connect now") << std::string("57P03") << Kind::Retryable;
    QTest::newRow("serialization failure") << std::string("40001") << Kind::Retryable;
    QTest::newRow("deadlock") << std::string("40P01") << Kind::Retryable;
    QTest::newRow("disk full") << std::string("53100") << Kind::Retryable;
    QTest::newRow("out of memory") << std::string("53200") << Kind::Retryable;
    QTest::newRow("statement timeout") << std::string("57014") << Kind::TimeLimit;
    QTest::newRow("undefined table") << std::string("42P01") << Kind::Fault;
    QTest::newRow("invalid text") << std::string("22P02") << Kind::Fault;
    QTest::newRow("database dropped") << std::string("57P04") << Kind::Fault;
    QTest::newRow("internal error") << std::string("XX000") << Kind::Fault;
    QTest::newRow("other integrity violation") << std::string("40002") << Kind::Fault;
}

// A failure that another attempt on a new connection may not meet is retryable; the rest are
// faults, which asking again does not mend.
void TestDatabaseFaults::stateGivesTheKind()
{
    QFETCH(std::string, state);
    QFETCH(service::StoreError::Kind, kind);
    QCOMPARE(service::postgres::kindOfState(state), kind);
}

void TestDatabaseFaults::unreadableIntegerIsAFault_data()
{
    QTest::addColumn<std::string>("value");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("number");
    QTest::newRow("negative") << std::string("'-42'") << true << qint64(-42);
    QTest::newRow("largest") << std::string("'9223372036854775807'") << true
                             << qint64(9223372036854775807);
    QTest::newRow("too large") << std::string("'9223372036854775808'") << false << qint64(0);
    QTest::newRow("empty") << std::string("''") << false << qint64(0);
    QTest::newRow("null") << std::string("NULL") << false << qint64(0);
    QTest::newRow("fraction") << std::string("'1.5'") << false << qint64(0);
    QTest::newRow("trailing text") << std::string("'12x'") << false << qint64(0);
    QTest::newRow("text") << std::string("'many'") << false << qint64(0);
}

// A field that is not a whole number is an error of kind Fault, never read as 0.
void TestDatabaseFaults::unreadableIntegerIsAFault()
{
    QFETCH(std::string, value);
    QFETCH(bool, readable);
    QFETCH(qint64, number);
    const service::postgres::Connection db = service::postgres::connect(
        "postgresql:///postgres?host=" + testPostgresHost() + "&user=qelvo");
    const service::postgres::Result result =
        service::postgres::query(db.get(), "SELECT " + value + "::text");
    try {
        const std::int64_t read = service::postgres::integer(result.get(), 0, 0);
        QVERIFY2(readable, std::to_string(read).c_str());
        QCOMPARE(read, number);
    } catch (const service::StoreError &error) {
        QVERIFY2(!readable, error.what());
        QCOMPARE(error.kind(), service::StoreError::Kind::Fault);
    }
}

void TestDatabaseFaults::failureKindGivesTheAnswer_data()
{
    QTest::addColumn<std::string>("breaking");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<std::string>("loggedOnce");
    QTest::addColumn<std::string>("notLogged");
    // A fault: every request is answered 500, and the log names the SQLSTATE once.
    QTest::newRow("table dropped")
        << std::string("DROP TABLE catalogue.records CASCADE") << QList<int>{500, 500, 500}
        << std::string("SQLSTATE 42P01") << std::string("catalogue error");
    // Retryable: the request that meets a connection the server ended is answered 503; the
    // connection is given up, and the next request is served on a new one.
    QTest::newRow("connections ended")
        << std::string("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE application_name = 'qelvo-catalogue' AND pid <> pg_backend_pid()")
        << QList<int>{503, 200, 200} << std::string("catalogue error")
        << std::string("catalogue fault");
}

// A failure that asking again will not mend is answered 500; one that a new connection may
// not meet is answered 503, and the store recovers by itself.
void TestDatabaseFaults::failureKindGivesTheAnswer()
{
    QFETCH(std::string, breaking);
    QFETCH(QList<int>, statuses);
    QFETCH(std::string, loggedOnce);
    QFETCH(std::string, notLogged);
    const std::string database = postgresCatalogue("failure_kind");
    QVERIFY(!database.empty());
    LogLines log;
    const RunningService service(database, loggingTo(log));
    QVERIFY2(service.isReady(), service.error().c_str());
    QCOMPARE(get(service.port(), startPage).status, 200);
    {
        const service::postgres::Connection admin = service::postgres::connect(database);
        service::postgres::exec(admin.get(), breaking);
    }
    // A page not answered before: the start page may be answered from memory, the version
    // being unchanged.
    QList<int> answered;
    for (qsizetype i = 0; i < statuses.size(); ++i)
        answered.push_back(get(service.port(), catalogueTarget("page=2")).status);
    QCOMPARE(answered, statuses);
    QCOMPARE(log.containing(loggedOnce).size(), std::size_t(1));
    QVERIFY(log.containing(notLogged).empty());
}

void TestDatabaseFaults::anythingThrownIsAnswered_data()
{
    QTest::addColumn<std::function<void()>>("fail");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("closes");
    QTest::newRow("fault") << std::function<void()>([] {
        throw service::StoreError("no such table", service::StoreError::Kind::Fault);
    }) << 500 << false;
    QTest::newRow("retryable") << std::function<void()>([] {
        throw service::StoreError("connection lost", service::StoreError::Kind::Retryable);
    }) << 503 << false;
    QTest::newRow("std::exception")
        << std::function<void()>([] { throw std::logic_error("broken"); }) << 500 << true;
    QTest::newRow("not a std::exception") << std::function<void()>([] { throw 42; }) << 500 << true;
}

// Whatever a store throws, the client gets an answer; anything that is no StoreError also
// closes the connection, as the state of the service behind it is in doubt.
void TestDatabaseFaults::anythingThrownIsAnswered()
{
    QFETCH(std::function<void()>, fail);
    QFETCH(int, status);
    QFETCH(bool, closes);
    const ThrowingStore store(fail);
    LogLines log;
    service::CatalogueServer server(store, loggingTo(log));
    const int port = server.bind("127.0.0.1", 0).port;
    QVERIFY(port > 0);
    std::thread serving([&server] { server.serve(); });
    const auto stop = qScopeGuard([&] {
        server.stop();
        serving.join();
    });
    RawConnection client(port);
    QVERIFY(client.isOpen());
    QVERIFY(client.send("GET " + startPage + " HTTP/1.1\r\nHost: test\r\n\r\n"));
    const auto answers = splitAnswers(client.readAnswers(1, 5000));
    QCOMPARE(answers.size(), std::size_t(1));
    QCOMPARE(answers[0].status, status);
    QCOMPARE(answers[0].head.find("Connection: close") != std::string::npos, closes);
    if (closes) {
        bool closed = false;
        client.readUntilClosed(5000, &closed);
        QVERIFY(closed);
    }
}

QTEST_GUILESS_MAIN(TestDatabaseFaults)
#include "tst_databasefaults.moc"
