/*
 * Runs the catalogue service inside the test process and gives tests the means to talk to it and
 * disturb it. A RunningService opens a store, binds a loopback port and serves on a thread of its
 * own until it is destroyed; what goes wrong on the way is kept in m_error. Requests go through
 * httplib, or byte by byte through RawConnection, whose input splitAnswers cuts into answers and
 * readBody into records. PostgresProxy stands between a client and PostgreSQL to cut connections
 * on demand, and LogLines collects log lines across threads.
 */
#include "service_fixture.h"

#include "catalogue_writes.h"
#include "postgres.h"
#include "store_choice.h"

#include <httplib.h>

#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace servicetest {

// Sets the query time limit to ten minutes, so a test about something else does not fail on a slow
// machine. The other limits stay as passed.
service::StoreLimits unhurried(service::StoreLimits limits)
{
    limits.queryTimeLimit = std::chrono::minutes(10);
    return limits;
}

// Does the same for the time a request may wait in the queue.
service::ServerSettings unhurried(service::ServerSettings settings)
{
    settings.queueTimeLimit = std::chrono::minutes(10);
    return settings;
}

// The settings are built by a lambda called on the spot, because the delegated constructor needs
// them before this one's body runs.
RunningService::RunningService(const std::vector<service::CatalogueRecord> &records,
                               std::int64_t pageSize)
    : RunningService(records, [pageSize] {
        service::ServerSettings settings;
        settings.pageSize = pageSize;
        return unhurried(settings);
    }())
{
}

// Writes the records to a SQLite file in the object's temporary directory, then starts the service
// on it. When the directory or the writing fails, start is not reached and no server exists.
RunningService::RunningService(const std::vector<service::CatalogueRecord> &records,
                               service::ServerSettings settings, service::StoreLimits limits)
{
    if (!m_directory.isValid()) {
        m_error = "no temporary directory";
        return;
    }
    const std::string path = m_directory.filePath(QStringLiteral("catalogue.sqlite")).toStdString();
    try {
        service::replaceCatalogue(path, records);
    } catch (const std::exception &failure) {
        m_error = failure.what();
        return;
    }
    start(path, std::move(settings), limits);
}

// Serves a database that is already there, with both time limits relaxed; the overload below takes
// settings and limits exactly as given.
RunningService::RunningService(const std::string &database, std::int64_t pageSize)
{
    service::ServerSettings settings;
    settings.pageSize = pageSize;
    start(database, unhurried(std::move(settings)), unhurried(service::StoreLimits{}));
}

RunningService::RunningService(const std::string &database, service::ServerSettings settings,
                               service::StoreLimits limits)
{
    start(database, std::move(settings), limits);
}

// The order counts: the server refers to the store, so the store opens first, and the port must be
// bound before the thread serves it. m_port is set last, once the steps before it have succeeded.
void RunningService::start(const std::string &database, service::ServerSettings settings,
                           service::StoreLimits limits)
{
    try {
        m_store = service::openCatalogueStore(database, limits);
    } catch (const std::exception &failure) {
        m_error = failure.what();
        return;
    }
    m_server = std::make_unique<service::CatalogueServer>(*m_store, settings);
    // Port 0 lets the system pick a free one, so services can run side by side; bind reports which
    // it was.
    const int port = m_server->bind("127.0.0.1", 0).port;
    if (port <= 0) {
        m_error = "cannot bind a loopback port";
        return;
    }
    m_serving = std::thread([this] { m_server->serve(); });
    m_port = port;
}

RunningService::~RunningService()
{
    // After a failed bind there is a server but no thread, and after a failed open neither, hence
    // two separate checks. The stop comes before the join, which would otherwise wait for a serve
    // that nothing has asked to end.
    if (m_server)
        m_server->stop();
    if (m_serving.joinable())
        m_serving.join();
}

// Listens in its own temporary directory under the socket name PostgreSQL clients look for, so a
// client given host() as its host reaches the proxy instead of the server. When setup fails,
// m_listener stays below 0 and no thread starts.
PostgresProxy::PostgresProxy(const std::string &serverHost)
    : m_server(serverHost + "/.s.PGSQL.5432")
{
    if (!m_directory.isValid())
        return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = host() + "/.s.PGSQL.5432";
    // An equal size is refused too, which leaves room for the closing zero byte that the cleared
    // address supplies. On Linux the array has 108 bytes, so 107 characters still fit.
    if (path.size() >= sizeof(address.sun_path))
        return;
    std::copy(path.begin(), path.end(), address.sun_path);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 64) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_acceptor = std::thread([this] { acceptLoop(); });
}

PostgresProxy::~PostgresProxy()
{
    // Set before the shutdown, so that the accept it wakes finds the flag and the loop ends
    // instead of trying again.
    m_stopping = true;
    if (m_listener >= 0)
        ::shutdown(m_listener, SHUT_RDWR);
    if (m_acceptor.joinable())
        m_acceptor.join();
    {
        const std::lock_guard lock(m_mutex);
        for (const int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }
    // No lock is needed from here: with the acceptor joined, no further pass adds to either list.
    // The shutdowns above make the copying threads' recv return, so these joins finish.
    for (std::thread &thread : m_threads)
        thread.join();
    // Closed only after the joins: a number closed earlier could be given to a new descriptor
    // while a thread still used it.
    for (const int fd : m_open)
        ::close(fd);
    if (m_listener >= 0)
        ::close(m_listener);
}

std::string PostgresProxy::host() const
{
    return m_directory.path().toStdString();
}

// With true, connections are turned away from now on and the open ones are cut. With false, new
// connections pass again, but those already cut stay cut, so a client has to reconnect.
void PostgresProxy::setGone(bool gone)
{
    m_gone = gone;
    if (gone) {
        const std::lock_guard lock(m_mutex);
        for (const int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }
}

void PostgresProxy::acceptLoop()
{
    while (!m_stopping) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (m_stopping)
                return;
            continue;
        }
        // Counted before the test of m_gone, so attempts made while the server seems gone show up
        // as well.
        ++m_attempts;
        // The proxy still accepts here and then closes, so the client sees its connection end
        // rather than a refused connect.
        if (m_gone) {
            ::close(client);
            continue;
        }
        pass(client);
    }
}

// Takes over the client's descriptor: closes it when the server cannot be reached, otherwise
// leaves it and the server's to m_open. Runs on the acceptor thread, so connections are set up one
// after another.
void PostgresProxy::pass(int client)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::copy(m_server.begin(), m_server.end(), address.sun_path);
    if (server < 0 ||
        ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        // Both stay listed until the destructor closes them, even after their threads have ended.
        // That keeps their numbers from being reused while setGone may still shut them down.
        m_open.push_back(client);
        m_open.push_back(server);
    }
    // One thread each way; each ends when its side ends, and ends the other side's sending.
    const auto copy = [](int from, int to) {
        char buffer[16384];
        for (;;) {
            // 0 means that the sender has finished and a negative result is an error; either ends
            // this direction.
            const ssize_t got = ::recv(from, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            // MSG_NOSIGNAL turns a write to a closed peer into an error; the SIGPIPE it would
            // otherwise raise ends the whole test process by default.
            if (::send(to, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL) != got)
                break;
        }
        ::shutdown(to, SHUT_RDWR);
        ::shutdown(from, SHUT_RDWR);
    };
    // The lambda captures nothing and each thread gets its own copy with the two descriptors, so
    // the threads can outlive this call.
    const std::lock_guard lock(m_mutex);
    m_threads.emplace_back(copy, client, server);
    m_threads.emplace_back(copy, server, client);
}

// The function returned holds a pointer to this object, so the LogLines must outlive whatever logs
// through it. The lock is released before the notification, so a woken waiter does not run
// straight into it.
std::function<void(std::string_view)> LogLines::sink()
{
    return [this](std::string_view line) {
        {
            const std::lock_guard lock(m_mutex);
            m_lines.emplace_back(line);
        }
        m_added.notify_all();
    };
}

// Returns a copy made under the lock, which the caller can walk while further lines arrive.
std::vector<std::string> LogLines::lines() const
{
    const std::lock_guard lock(m_mutex);
    return m_lines;
}

std::vector<std::string> LogLines::containing(std::string_view text) const
{
    std::vector<std::string> found;
    for (const std::string &line : lines()) {
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

// Counts again from the first line at each wake, so lines logged before the call count too. A line
// holding the text twice counts once, and a count of 0 succeeds at once. False means that the time
// ran out.
bool LogLines::waitFor(std::string_view text, std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_added.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        std::size_t found = 0;
        for (const std::string &line : m_lines)
            found += line.find(text) != std::string::npos ? 1 : 0;
        return found >= count;
    });
}

RawConnection::RawConnection(int port, int receiveBuffer, const char *from)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before connecting, because the window scale that TCP agrees on during the handshake
    // depends on the buffer size.
    if (m_socket >= 0 && receiveBuffer > 0)
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    // Binding first decides which address the service sees as its peer. The port stays 0, so the
    // system picks one.
    if (m_socket >= 0 && from) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&local), sizeof(local)) != 0) {
            ::close(m_socket);
            m_socket = -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_socket >= 0 &&
        ::connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    // Each send goes out at once, as given: otherwise a byte sent while the one before is not
    // yet acknowledged waits for the acknowledgement, up to 40 ms on loopback.
    const int noDelay = 1;
    if (m_socket >= 0)
        ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
}

RawConnection::~RawConnection()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

// One call may take only part of the bytes: if 4 of 10 are taken, the loop goes on with the other
// 6. After false, some may already have gone out.
bool RawConnection::send(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Closes the sending half only: the service reads an end of input, while its answers can still be
// read here.
void RawConnection::shutdownSending()
{
    ::shutdown(m_socket, SHUT_WR);
}

void RawConnection::abort()
{
    if (m_socket < 0)
        return;
    // Lingering switched on with a time of 0 makes close drop the connection with a reset instead
    // of the usual orderly end.
    const linger reset{1, 0};
    ::setsockopt(m_socket, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    ::close(m_socket);
    // Keeps the destructor from closing the same number a second time.
    m_socket = -1;
}

namespace {

// The bytes waiting unread at the local end `local` of the IPv4 TCP connection between
// `local` and `remote`, or -1 when there is no such connection.
long unreadBytes(const sockaddr_in &local, const sockaddr_in &remote)
{
    // Linux lists its IPv4 TCP sockets here, one row for each end. Both ends are on this machine,
    // so the service's end has a row of its own.
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // column names
    while (std::getline(table, line)) {
        unsigned localAddress = 0, localPort = 0, remoteAddress = 0, remotePort = 0;
        unsigned long sendQueue = 0, receiveQueue = 0;
        unsigned state = 0;
        // "sl: local_address rem_address st tx_queue:rx_queue ...", addresses in the kernel's
        // byte order (as in sin_addr), ports in host order.
        if (std::sscanf(line.c_str(), " %*u: %X:%X %X:%X %X %lX:%lX", &localAddress, &localPort,
                        &remoteAddress, &remotePort, &state, &sendQueue, &receiveQueue) != 7)
            continue;
        if (localAddress == local.sin_addr.s_addr && localPort == ntohs(local.sin_port) &&
            remoteAddress == remote.sin_addr.s_addr && remotePort == ntohs(remote.sin_port))
            return static_cast<long>(receiveQueue);
    }
    return -1;
}

} // namespace

// Polls the kernel's queue at the service's end until nothing is left unread there. True means
// that the bytes were taken in, not that the request was handled. A connection no longer listed
// gives false at once.
bool RawConnection::waitUntilServiceRead(int timeoutMs)
{
    sockaddr_in mine{};
    sockaddr_in service{};
    socklen_t size = sizeof(mine);
    if (::getsockname(m_socket, reinterpret_cast<sockaddr *>(&mine), &size) != 0)
        return false;
    size = sizeof(service);
    if (::getpeername(m_socket, reinterpret_cast<sockaddr *>(&service), &size) != 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The service's address goes first, as the local end; the other way round this would count
        // what the test itself has not read.
        const long unread = unreadBytes(service, mine);
        if (unread == 0)
            return true;
        if (unread < 0 || std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::yield();
    }
}

// Hands done everything gathered so far, and asks it before the first read too. What has arrived
// is returned in each case, also after a timeout; closed is set when the peer has ended the
// connection or recv failed, which tells that apart from running out of time.
std::string RawConnection::readUntil(const std::function<bool(std::string_view)> &done,
                                     int timeoutMs, bool *closed)
{
    std::string bytes;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    if (closed)
        *closed = false;
    while (!done(bytes)) {
        // Worked out anew each round, so timeoutMs bounds the whole call and not each wait. Less
        // than a millisecond left is cut to 0 and ends it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd ready{m_socket, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buffer[16384];
        const ssize_t got = ::recv(m_socket, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            if (closed)
                *closed = true;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string RawConnection::readSome(int timeoutMs)
{
    return readUntil([](std::string_view bytes) { return !bytes.empty(); }, timeoutMs, nullptr);
}

// The condition is never met, so only the end of the connection or the timeout stops the reading,
// and closed says which.
std::string RawConnection::readUntilClosed(int timeoutMs, bool *closed)
{
    return readUntil([](std::string_view) { return false; }, timeoutMs, closed);
}

// Splits all the bytes again after each read. The result may run past the answers asked for, into
// the start of the next.
std::string RawConnection::readAnswers(std::size_t count, int timeoutMs,
                                       const std::vector<bool> &headOnly)
{
    return readUntil(
        [&](std::string_view bytes) { return splitAnswers(bytes, headOnly).size() >= count; },
        timeoutMs, nullptr);
}

// Takes complete answers off the front and leaves out an unfinished one at the end. An entry in
// headOnly marks the answer at the same position as one to a HEAD request, which may name a
// Content-Length but brings no body. Without that field the body counts as empty.
std::vector<RawAnswer> splitAnswers(std::string_view bytes, const std::vector<bool> &headOnly)
{
    std::vector<RawAnswer> answers;
    while (true) {
        const std::size_t headEnd = bytes.find("\r\n\r\n");
        // "HTTP/1.1 200" is 12 characters long, the least that holds a status.
        if (headEnd == std::string_view::npos || bytes.size() < 12)
            return answers;
        RawAnswer answer;
        // The 2 keeps the line end of the last field, so a search for a field with its line end
        // finds the last one too.
        answer.head = std::string(bytes.substr(0, headEnd + 2));
        // The status follows the 9 characters of "HTTP/1.1 ".
        answer.status = std::atoi(answer.head.c_str() + 9);
        std::size_t length = 0;
        const std::size_t field = answer.head.find("\r\nContent-Length: ");
        // 18 is the length of the text searched for, line break, colon and space included.
        if (field != std::string::npos)
            length = std::strtoul(answer.head.c_str() + field + 18, nullptr, 10);
        if (answers.size() < headOnly.size() && headOnly[answers.size()])
            length = 0;
        // With the head ending at 100 and a length of 20, the answer is complete from 124 bytes
        // on.
        if (bytes.size() < headEnd + 4 + length)
            return answers;
        answer.body = std::string(bytes.substr(headEnd + 4, length));
        bytes.remove_prefix(headEnd + 4 + length);
        answers.push_back(std::move(answer));
    }
}

Reply get(int port, const std::string &target)
{
    return getIfNoneMatch(port, target, {});
}

// An empty ifNoneMatch sends no such header. When no answer comes at all, the Reply is returned as
// constructed.
Reply getIfNoneMatch(int port, const std::string &target, const std::string &ifNoneMatch, bool head)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    // The target goes out untouched: the tests choose every byte of the query themselves.
    client.set_url_encode(false);
    httplib::Headers headers;
    if (!ifNoneMatch.empty())
        headers.emplace("If-None-Match", ifNoneMatch);
    Reply reply;
    const httplib::Result result =
        head ? client.Head(target, headers) : client.Get(target, headers);
    if (!result)
        return reply;
    reply.status = result->status;
    reply.contentType = result->get_header_value("Content-Type");
    reply.body = result->body;
    reply.entityTag = result->get_header_value("ETag");
    reply.cacheControl = result->get_header_value("Cache-Control");
    reply.lastId = result->get_header_value("Qelvo-Last-Id");
    return reply;
}

namespace {

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

} // namespace

// Byte 1 ends a record and byte 2 separates its fields; what follows the last byte 1 is not taken
// as a record. After the marker come the total and the page count, so "2?1" there gives a total of
// "2" and a page count of "1". Both stay text, just as sent.
Body readBody(std::string_view body)
{
    Body read;
    const std::vector<std::string> pieces = split(body, "\x01");
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        if (!pieces[i].empty())
            read.records.push_back(split(pieces[i], "\x02"));
    }
    const std::vector<std::string> marked = split(body, "?TtbBa?");
    if (marked.size() >= 2) {
        read.hasTrailer = true;
        const std::vector<std::string> trailer = split(marked[1], "?");
        // split returns at least one piece, so the first is there even when nothing follows the
        // marker.
        read.total = trailer[0];
        read.pageCount = trailer.size() > 1 ? trailer[1] : std::string();
    }
    return read;
}

std::string percentEncode(std::string_view text)
{
    static constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // char may be signed, and a negative value would give a wrong index into digits. As
        // unsigned, 0xC3 splits into 12 and 3 and becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[byte >> 4U]);
            out.push_back(digits[byte & 0x0FU]);
        }
    }
    return out;
}

// The query is appended as it stands; a caller that needs escapes applies percentEncode to the
// parts first.
std::string catalogueTarget(std::string_view rawQuery)
{
    return std::string(service::scriptPath) + "?" + std::string(rawQuery);
}

std::string testPostgresHost()
{
    return qEnvironmentVariable("QELVO_TEST_POSTGRES_HOST").toStdString();
}

// Drops and creates the database, then returns the URI to open it with; on failure the URI is
// empty and error says why. The name goes into the SQL unquoted, where PostgreSQL folds capitals,
// but unchanged into the URI, so it has to be a plain lower-case identifier.
std::string freshPostgresDatabase(const std::string &name, std::string &error)
{
    const std::string host = testPostgresHost();
    if (host.empty()) {
        error = "QELVO_TEST_POSTGRES_HOST is not set: run the test through CTest, which starts "
                "the server";
        return {};
    }
    // The host is a socket directory, whose slashes do not fit the URI's host part, so it goes in
    // as a parameter.
    const auto uri = [&host](const std::string &database) {
        return "postgresql:///" + database + "?host=" + host + "&user=qelvo";
    };
    try {
        // Connects to another database, since PostgreSQL does not drop the one a session is
        // connected to.
        const service::postgres::Connection admin = service::postgres::connect(uri("postgres"));
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        service::postgres::exec(admin.get(), "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        service::postgres::exec(admin.get(), "CREATE DATABASE " + name);
    } catch (const std::exception &failure) {
        error = failure.what();
        return {};
    }
    return uri(name);
}

// Each argument is a printf format, so an escape such as \351 passes a byte that a QString could
// not carry as it is. A percent sign has to be doubled, a single quote would end the shell's
// quoting, and line ends at the end are lost in the substitution.
Ended runWithRawArguments(const QString &program, const QStringList &arguments)
{
    // printf takes a format starting with "-" for an option; the "x" in front keeps it text.
    QString script = QStringLiteral("p=$1; set --");
    // For a\351 this adds a step that prints "xa" and the byte, then appends the result without
    // its x to the arguments gathered so far.
    for (const QString &argument : arguments)
        script += QStringLiteral("; a=$(printf 'x%1'); set -- \"$@\" \"${a#x}\"").arg(argument);
    QProcess process;
    // The second "sh" becomes $0, so the program arrives as $1. exec replaces the shell with it,
    // so the exit status read below is the program's own.
    process.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), script + QStringLiteral("; exec \"$p\" \"$@\""),
                   QStringLiteral("sh"), program});
    Ended ended;
    // A program that runs past 30 seconds or crashes gives the Ended as constructed, without its
    // output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return ended;
    ended.exitCode = process.exitCode();
    ended.out = process.readAllStandardOutput();
    ended.err = process.readAllStandardError();
    return ended;
}

} // namespace servicetest
