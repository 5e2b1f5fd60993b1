#pragma once

#include "catalogue_server.h"
#include "catalogue_store.h"
#include "record.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace servicetest {

// The time limits of a search, which run on the machine's clock (how long its queries take,
// and how long it waits for a worker), are under test only where a test sets them: elsewhere
// they are at their longest, so that no search is refused because the machine is loaded.
service::StoreLimits unhurried(service::StoreLimits limits);
service::ServerSettings unhurried(service::ServerSettings settings);

// A catalogue service on a free loopback port, serving `records` from a database file of its
// own, for as long as the object lives. Without settings or limits of the test's own, its
// searches are unhurried.
class RunningService final
{
public:
    explicit RunningService(const std::vector<service::CatalogueRecord> &records,
                            std::int64_t pageSize = 20);
    // Serves the catalogue already at `database` (an SQLite path or a PostgreSQL URI).
    explicit RunningService(const std::string &database, std::int64_t pageSize = 20);
    RunningService(const std::string &database, service::ServerSettings settings,
                   service::StoreLimits limits = unhurried(service::StoreLimits{}));
    RunningService(const std::vector<service::CatalogueRecord> &records,
                   service::ServerSettings settings,
                   service::StoreLimits limits = unhurried(service::StoreLimits{}));
    ~RunningService();
    RunningService(const RunningService &) = delete;
    RunningService &operator=(const RunningService &) = delete;

    // False when the service could not be set up; the reason is in error().
    bool isReady() const { return m_port > 0; }
    const std::string &error() const { return m_error; }
    int port() const { return m_port; }
    const service::CatalogueStore *store() const { return m_store.get(); }

private:
    void start(const std::string &database, service::ServerSettings settings,
               service::StoreLimits limits);

    QTemporaryDir m_directory;
    std::unique_ptr<service::CatalogueStore> m_store;
    std::unique_ptr<service::CatalogueServer> m_server;
    std::thread m_serving;
    int m_port = -1;
    std::string m_error;
};

// A stand-in for the tests' PostgreSQL server: a Unix socket in a folder of its own that
// passes every connection on to the real server, and can play a server that is gone (every
// connection, open or new, is closed at once) while counting the attempts to connect.
class PostgresProxy final
{
public:
    // `serverHost`: the real server's socket folder.
    explicit PostgresProxy(const std::string &serverHost);
    ~PostgresProxy();
    PostgresProxy(const PostgresProxy &) = delete;
    PostgresProxy &operator=(const PostgresProxy &) = delete;

    bool isReady() const { return m_listener >= 0; }
    // The folder to name as host= in a connection URI.
    std::string host() const;
    // Gone: open connections are cut and new ones closed as they come.
    void setGone(bool gone);
    // Connections accepted so far.
    int attempts() const { return m_attempts.load(); }

private:
    void acceptLoop();
    void pass(int client);

    QTemporaryDir m_directory;
    std::string m_server;
    int m_listener = -1;
    std::atomic<bool> m_gone{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_attempts{0};
    std::mutex m_mutex;
    std::vector<int> m_open;
    std::thread m_acceptor;
    std::vector<std::thread> m_threads;
};

// Collects the lines a service logs, from any thread, for a test to look at.
class LogLines final
{
public:
    // The function to set as ServerSettings::log; it must not outlive this object.
    std::function<void(std::string_view)> sink();
    std::vector<std::string> lines() const;
    // The lines that contain `text`.
    std::vector<std::string> containing(std::string_view text) const;
    // Waits until `count` lines contain `text`, or `timeoutMs` has passed; returns whether
    // they did.
    bool waitFor(std::string_view text, std::size_t count, int timeoutMs) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_added;
    std::vector<std::string> m_lines;
};

struct Reply
{
    int status = 0; // 0 when there was no HTTP answer at all
    std::string contentType;
    std::string body;
    std::string entityTag;    // the ETag header, empty when none
    std::string cacheControl; // the Cache-Control header, empty when none
    std::string lastId;       // the Qelvo-Last-Id header, empty when none
};

// A plain TCP connection to a service on loopback, for sending exact bytes and reading exactly
// what comes back. Every wait is bounded.
class RawConnection final
{
public:
    // `receiveBuffer` > 0 sets the socket's receive buffer before connecting, so that a client
    // that does not read stalls the service's writing soon.
    // `from` is the loopback address to connect from (127.0.0.1 when empty), so that a test
    // can be several clients.
    explicit RawConnection(int port, int receiveBuffer = 0, const char *from = nullptr);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool isOpen() const { return m_socket >= 0; }
    // False when not every byte could be sent.
    bool send(std::string_view bytes);
    // Ends the sending side; the service can still answer.
    void shutdownSending();
    // Closes the connection with a reset, as a client that went away does.
    void abort();
    // Waits until the service has taken in every byte sent so far: its end of the connection
    // holds nothing unread (as Linux's /proc/net/tcp shows). False when `timeoutMs` passed
    // first, or the connection is not to be found.
    bool waitUntilServiceRead(int timeoutMs);
    // What has come once at least one byte has (empty when `timeoutMs` passed first, or the
    // connection closed).
    std::string readSome(int timeoutMs);
    // Everything until the service closes the connection, or until `timeoutMs` has passed;
    // `closed` tells which.
    std::string readUntilClosed(int timeoutMs, bool *closed = nullptr);
    // Reads until `count` whole answers are in (or the connection closes, or `timeoutMs`
    // passes); the answers to HEAD requests must be flagged in `headOnly`, as they carry no
    // body.
    std::string readAnswers(std::size_t count, int timeoutMs,
                            const std::vector<bool> &headOnly = {});

private:
    std::string readUntil(const std::function<bool(std::string_view)> &done, int timeoutMs,
                          bool *closed);

    int m_socket = -1;
};

// One answer as read off the wire.
struct RawAnswer
{
    int status = 0;
    std::string head; // status line and headers
    std::string body;
};
// The complete answers at the front of `bytes`, in order.
std::vector<RawAnswer> splitAnswers(std::string_view bytes, const std::vector<bool> &headOnly = {});

// One GET of `target` (path and query, sent exactly as given) on a fresh connection.
Reply get(int port, const std::string &target);
// The same with an If-None-Match header, as a GET or a HEAD.
Reply getIfNoneMatch(int port, const std::string &target, const std::string &ifNoneMatch,
                     bool head = false);

// A body as the client reads it: records at U+0001 (the piece after the last one is not a
// record, empty pieces are skipped), fields at U+0002, the trailer between the first marker
// and the next one, split at "?".
struct Body
{
    std::vector<std::vector<std::string>> records;
    std::string total;
    std::string pageCount;
    bool hasTrailer = false;
};
Body readBody(std::string_view body);

// Every byte outside A-Z a-z 0-9 - . _ ~ written as %HH.
std::string percentEncode(std::string_view text);

// The target of a catalogue request with the given raw query.
std::string catalogueTarget(std::string_view rawQuery);

// The Unix socket folder of the tests' PostgreSQL server (postgres_server.sh), from the
// environment variable QELVO_TEST_POSTGRES_HOST that CTest sets; empty when there is none.
std::string testPostgresHost();

// A new, empty database `name` on the tests' PostgreSQL server (an older one of that name is
// dropped first); returns its connection URI, or empty with the reason in `error`.
std::string freshPostgresDatabase(const std::string &name, std::string &error);

// How a program run by runWithRawArguments ended.
struct Ended
{
    // -1 when it did not end normally within 30 s.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `arguments`, each given as a printf format so that a test can pass
// bytes that are no text ("\\265").
Ended runWithRawArguments(const QString &program, const QStringList &arguments);

} // namespace servicetest
