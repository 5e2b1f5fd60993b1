// What a request meets when the database is slow, frozen or gone: a 503 within the time
// limit, a log line per kind of failure rather than per request, connection attempts a few
// times a second at most, and service again once the database is back; and searches of one
// kind never hold every worker. The faults are made for real: a query longer than the limit,
// a lock, the tests' own PostgreSQL server stopped with SIGSTOP, and a server that goes away
// behind a proxy. Every wait is bounded.

#include "catalogue_writes.h"
#include "postgres.h"
#include "sample_catalogue.h"
#include "service_fixture.h"

#include <QElapsedTimer>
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

service::StoreLimits timeLimit(std::chrono::milliseconds limit)
{
    service::StoreLimits limits;
    limits.queryTimeLimit = limit;
    return limits;
}

service::ServerSettings loggingTo(LogLines &log)
{
    service::ServerSettings settings;
    settings.log = log.sink();
    return settings;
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

// Asks for `target` every 50 ms until it is answered 200, for up to `timeoutMs`.
bool servedAgainWithin(int port, const std::string &target, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (get(port, target).status == 200)
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

} // namespace

class TestDatabaseFaults final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void queryOverTheTimeLimit_data();
    void queryOverTheTimeLimit();
    void frozenPostgresAnswersWithinTheLimit();
    void gonePostgresIsTriedWithBackoff();
    void oneKindNeverHoldsEveryWorker();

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
    // A page of records locked by another transaction, against a limit of 300 ms.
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
        limit = 300ms;
        service = std::make_unique<RunningService>(database, loggingTo(log), timeLimit(limit));
        QVERIFY2(service->isReady(), service->error().c_str());
        QCOMPARE(get(service->port(), startPage).status, 200);
        locker = service::postgres::connect(database);
        service::postgres::exec(locker.get(), "BEGIN; LOCK TABLE catalogue.records");
        slowTarget = startPage;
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

    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        const Reply reply = get(service->port(), slowTarget);
        QCOMPARE(reply.status, 503);
        QCOMPARE(reply.body, std::string("catalogue query took too long\n"));
        QVERIFY2(clock.elapsed() < limit.count() + 300,
                 qPrintable(QString::number(clock.elapsed())));
    }
    QCOMPARE(log.containing("past the time limit").size(), std::size_t(1));
    if (postgres) {
        service::postgres::exec(locker.get(), "ROLLBACK");
        QCOMPARE(get(service->port(), slowTarget).status, 200);
    }
    // Answers that need no long query are not held up.
    QCOMPARE(get(service->port(), "/").status, 200);
}

// With the server frozen, each request is answered 503 within the time limit plus 100 ms;
// the log says once that the database is unreachable and once that it is back.
void TestDatabaseFaults::frozenPostgresAnswersWithinTheLimit()
{
    const std::string database = postgresCatalogue("frozen");
    QVERIFY(!database.empty());
    LogLines log;
    constexpr auto limit = 300ms;
    const RunningService service(database, loggingTo(log), timeLimit(limit));
    QVERIFY2(service.isReady(), service.error().c_str());
    QCOMPARE(get(service.port(), startPage).status, 200);

    {
        FrozenServer frozen(testPostgresHost());
        QVERIFY(frozen.isFrozen());
        for (int i = 0; i < 8; ++i) {
            QElapsedTimer clock;
            clock.start();
            const Reply reply =
                get(service.port(), catalogueTarget("page=" + std::to_string(i + 1)));
            QCOMPARE(reply.status, 503);
            QVERIFY2(clock.elapsed() <= limit.count() + 100,
                     qPrintable(QString::number(clock.elapsed())));
        }
    }
    QVERIFY(servedAgainWithin(service.port(), startPage, 5000));
    QVERIFY(log.waitFor("reachable again", 1, 1000));
    QCOMPARE(log.containing("unreachable since").size(), std::size_t(1));
    QCOMPARE(log.containing("reachable again").size(), std::size_t(1));
}

// With the server gone, requests are answered 503 at once and the store connects again a few
// times a second at most, pausing longer each time; once the server is back it serves again.
void TestDatabaseFaults::gonePostgresIsTriedWithBackoff()
{
    const std::string direct = postgresCatalogue("gone");
    QVERIFY(!direct.empty());
    PostgresProxy proxy(testPostgresHost());
    QVERIFY(proxy.isReady());
    const std::string database = "postgresql:///gone?host=" + proxy.host() + "&user=qelvo";
    LogLines log;
    const RunningService service(database, loggingTo(log), timeLimit(300ms));
    QVERIFY2(service.isReady(), service.error().c_str());
    QCOMPARE(get(service.port(), startPage).status, 200);

    proxy.setGone(true);
    const int attemptsBefore = proxy.attempts();
    QElapsedTimer clock;
    clock.start();
    int requests = 0;
    while (clock.elapsed() < 2000) {
        QElapsedTimer one;
        one.start();
        QCOMPARE(get(service.port(), catalogueTarget("page=" + std::to_string(++requests))).status,
                 503);
        QVERIFY2(one.elapsed() < 400, qPrintable(QString::number(one.elapsed())));
        std::this_thread::sleep_for(20ms);
    }
    const int attempts = proxy.attempts() - attemptsBefore;
    // At once, then after 0.25, 0.5 and 1 s: four, where a request each would have made
    // about one a request.
    QVERIFY2(requests >= 30, qPrintable(QString::number(requests)));
    QVERIFY2(attempts >= 2 && attempts <= 6, qPrintable(QString::number(attempts)));
    QCOMPARE(log.containing("unreachable since").size(), std::size_t(1));

    proxy.setGone(false);
    QVERIFY(servedAgainWithin(service.port(), startPage, 5000));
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
    settings.queueTimeLimit = 2000ms;
    const RunningService service(database, settings, timeLimit(2000ms));
    QVERIFY2(service.isReady(), service.error().c_str());
    QCOMPARE(get(service.port(), startPage).status, 200);

    // Each worker's connection is opened before the lock: a new one could not even prepare its
    // statements under it.
    service::postgres::Connection locker = service::postgres::connect(database);
    const auto open = [&locker] {
        return service::postgres::integer(
            service::postgres::query(locker.get(),
                                     "SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                     "'worker_share' AND application_name = 'qelvo-catalogue'")
                .get(),
            0, 0);
    };
    for (int round = 0; round < 20 && open() < 4; ++round) {
        std::vector<std::future<int>> warming;
        for (int i = 0; i < 16; ++i) {
            warming.push_back(std::async(std::launch::async, [&service, i] {
                return get(service.port(), catalogueTarget("page=" + std::to_string(1 + i / 2) +
                                                           (i % 2 ? "&q=a&t=1" : "")))
                    .status;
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
    std::this_thread::sleep_for(300ms);
    // A category that matches nothing is answered without reading the records.
    QElapsedTimer clock;
    clock.start();
    const Reply other = get(service.port(), catalogueTarget("page=1&q=zzzz&t=0"));
    QCOMPARE(other.status, 200);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    service::postgres::exec(locker.get(), "ROLLBACK");
    for (std::future<int> &status : held)
        QVERIFY(status.wait_for(10s) == std::future_status::ready);
}

QTEST_GUILESS_MAIN(TestDatabaseFaults)
#include "tst_databasefaults.moc"
