#pragma once

#include "request_reader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace service {

// An answer to one request. The front adds the framing (length, connection handling) and
// leaves the body out for HEAD.
struct Answer
{
    int status = 200;
    std::string_view contentType;
    std::string body;
    // For 405: the methods the path serves, sent as Allow. Empty: no Allow header.
    std::string_view allow;
    // The answer's validator, sent as ETag (with its quotes). Empty: no ETag header.
    std::string entityTag{};
    // Seconds a client may use the answer without asking again, sent as Cache-Control:
    // max-age. Negative: no Cache-Control header.
    std::int64_t maxAge = -1;
    // The highest record id the catalogue had given when a page was read, sent as
    // Qelvo-Last-Id: the value of `since` that asks for what came after this answer.
    // Negative: no such header.
    std::int64_t lastId = -1;
    // Closes the connection once the answer is sent: what went wrong may have left the
    // connection's state in doubt.
    bool closeAfter = false;
};

// What a client may take of the front's time and sockets.
struct FrontLimits
{
    RequestLimits request;
    // From the first byte of a request until its head (and any body dropped) is in, however
    // slowly the bytes come; past it the client gets 408 and the connection is closed.
    std::chrono::milliseconds requestDeadline{10'000};
    // How long a connection may wait for its next request, and a new one for its first byte.
    std::chrono::milliseconds keepAliveIdle{5'000};
    // For writing one answer to a client that does not read it.
    std::chrono::milliseconds writeDeadline{10'000};
    // Open connections; beyond them a new connection gets a canned 503 and is closed at once.
    // Never more than the open-file limit leaves room for.
    std::size_t maxConnections = 10'000;
    // Open connections from one client address (an IPv4 address seen as IPv6 counts as the
    // IPv4 one); beyond them the client's new connection is refused the same cheap way.
    std::size_t maxConnectionsPerClient = 64;
    // Bytes of answers made and not yet taken by their clients' sockets. While this much is
    // held, the requests that come next wait before they are answered, and the answers that
    // have been written for more than a second (slow readers') are cut, oldest first, to make
    // room: a burst of slow readers cannot grow the service without bound, nor hold up the
    // others for long.
    std::size_t outputBytes = 64 * 1024 * 1024;
    // Requests handed to the handler and not yet answered; the requests after them wait, in
    // the order they came. Bounds the answers being made, which the output bytes cannot see
    // before they exist.
    std::size_t maxAnswering = 64;

    // The time every deadline and delay here goes by: the steady clock, or a clock a test
    // moves by hand so that it says how much time passed rather than wait for it.
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
    // How often the deadlines are looked at, and how long accepting pauses after a failure
    // (out of file descriptors): in the machine's time, not `now`'s. One look for all
    // connections is cheaper than a timer each, and a deadline met a tenth of a second late
    // harms no one.
    std::chrono::milliseconds sweepInterval{100};
    // After a last answer the connection is closed for sending, and what the client still
    // sends is read and dropped for this long: closing with unread bytes would reset the
    // connection and could destroy the answer before the client has read it.
    std::chrono::milliseconds lingerTime{2'000};
    // A write that has gone on this long when the output bound is reached is a slow reader's.
    std::chrono::milliseconds slowWriterGrace{1'000};
    // Refused connections are counted in one log line at most this often.
    std::chrono::milliseconds refusalLogInterval{1'000};
};

// Hands one answer back; callable once, from any thread.
using Reply = std::function<void(Answer)>;
// Called on the front's thread for each complete request. It must not block: work that can
// wait goes elsewhere and calls `reply` when done.
using RequestHandler = std::function<void(const RequestHead &, Reply)>;
// One line per answer once it is written or cut, and one a second at most while connections
// are refused; without the line end; called on the front's thread.
using AnswerLog = std::function<void(std::string_view)>;

// An event-driven HTTP/1.1 server on Boost.Asio: one thread serves every connection, so a
// slow or idle client costs a socket and a little memory, never a thread. Requests of a
// connection are answered one at a time in the order they came (pipelining); a client that
// has shut down its sending side still gets its answers.
// Where a front listens, or why it could not.
struct Bound
{
    // -1 when binding failed.
    int port = -1;
    // The system's reason ("Address already in use", "Name or service not known").
    std::string failure;
};

class HttpFront final
{
public:
    HttpFront(FrontLimits limits, RequestHandler handler, AnswerLog log);
    ~HttpFront();
    HttpFront(const HttpFront &) = delete;
    HttpFront &operator=(const HttpFront &) = delete;

    // Binds `host`:`port` (a name or an address); port 0 takes any free port. A port another
    // socket listens on is refused, not shared.
    Bound bind(const std::string &host, int port);

    // Serves on the calling thread until stop(). Returns false when nothing was bound. Stops
    // accepting at stop(), closes connections that wait for their client, and returns once the
    // requests under way are answered.
    bool serve();

    // Makes serve() return; callable from any thread, also before serve() has begun.
    void stop();

private:
    class Connection;
    struct Core;
    std::unique_ptr<Core> m_core;
};

// The bytes of an answer: status line, headers and (unless `headOnly`) the body. `date` is
// the Date header's value (httpDate). `keepAlive` false adds "Connection: close"; an HTTP/1.0
// client (`version` 10) that asked to keep the connection gets "Connection: keep-alive".
std::string answerBytes(const Answer &answer, bool headOnly, bool keepAlive, unsigned version,
                        std::string_view date);

// `time` in HTTP's date format (RFC 9110 IMF-fixdate), "Sun, 06 Nov 1994 08:49:37 GMT",
// whatever the process's locale.
std::string httpDate(std::chrono::system_clock::time_point time);

} // namespace service
