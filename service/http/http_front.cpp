#include "http_front.h"

#include "text.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/status.hpp>

#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#if defined(__linux__)
#include <linux/sockios.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <ctime>
#include <deque>
#include <list>
#include <unordered_map>
#include <vector>

namespace service {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// The system resolver's own words for why `host` has no address ("Name or service not
// known"), which Boost words otherwise ("Host not found (authoritative)").
std::string resolverReason(const std::string &host, const boost::system::error_code &error)
{
    addrinfo hints{};
    hints.ai_flags = AI_PASSIVE;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int status = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (found)
        ::freeaddrinfo(found);
    return status != 0 && status != EAI_SYSTEM ? ::gai_strerror(status) : error.message();
}

constexpr const char *plainText = "text/plain; charset=utf-8";
// What a lingering connection reads and drops at most before it is closed anyway.
constexpr std::size_t lingerBytes = 64 * 1024;
constexpr std::size_t readChunk = 8 * 1024;
// Kept free of connections: the database, the log and the listening socket need some too.
constexpr rlim_t reservedFiles = 64;

// Once the answers waiting for slow readers have held this much, the heap is handed back to
// the system when they are gone.
constexpr std::size_t trimAfterBytes = 8 * 1024 * 1024;

// The canned refusal of a connection beyond a cap: written without waiting, never read from.
std::string tooManyConnections(std::string_view date)
{
    std::string bytes = "HTTP/1.1 503 Service Unavailable\r\n"
                        "Date: ";
    bytes += date;
    bytes += "\r\n"
             "Content-Type: text/plain; charset=utf-8\r\n"
             "Content-Length: 21\r\n"
             "Retry-After: 1\r\n"
             "Connection: close\r\n"
             "\r\n"
             "too many connections\n";
    return bytes;
}

// The address a connection comes from, as its per-client count knows it: an IPv4 address
// that arrives as IPv6 (::ffff:a.b.c.d) is the IPv4 one. "-" when it cannot be known.
std::string clientAddress(const tcp::socket &socket)
{
    boost::system::error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error)
        return "-";
    asio::ip::address address = peer.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    return address.to_string();
}

// Bytes written to the socket that its peer has not acknowledged yet; 0 where unknown.
std::size_t unacknowledgedBytes(tcp::socket &socket)
{
#if defined(SIOCOUTQ)
    int queued = 0;
    if (::ioctl(socket.native_handle(), SIOCOUTQ, &queued) == 0 && queued > 0)
        return static_cast<std::size_t>(queued);
#else
    (void)socket;
#endif
    return 0;
}

std::string utcNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::array<char, 40> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text.data() + length, text.size() - length, ".%03dZ", static_cast<int>(millis));
    return text.data();
}

Answer refusal(int status)
{
    std::string_view reason;
    switch (status) {
    case 408:
        reason = "request not received in time\n";
        break;
    case 411:
        reason = "a request body needs a Content-Length\n";
        break;
    case 413:
        reason = "request body too large\n";
        break;
    case 414:
        reason = "request target too long\n";
        break;
    case 431:
        reason = "request head too large\n";
        break;
    case 501:
        reason = "transfer coding not supported\n";
        break;
    default:
        reason = "bad request\n";
        break;
    }
    return Answer{status, plainText, std::string(reason), {}};
}

std::size_t connectionCap(std::size_t wanted)
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return wanted;
    const rlim_t room =
        files.rlim_cur > 2 * reservedFiles ? files.rlim_cur - reservedFiles : files.rlim_cur / 2;
    return std::min<std::size_t>(wanted, static_cast<std::size_t>(room));
}

} // namespace

std::string httpDate(std::chrono::system_clock::time_point time)
{
    static constexpr std::array<const char *, 7> days = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
    static constexpr std::array<const char *, 12> months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d GMT",
                  days[static_cast<std::size_t>(parts.tm_wday) % 7], parts.tm_mday,
                  months[static_cast<std::size_t>(parts.tm_mon) % 12], parts.tm_year + 1900,
                  parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text.data();
}

std::string answerBytes(const Answer &answer, bool headOnly, bool keepAlive, unsigned version,
                        std::string_view date)
{
    const auto status = boost::beast::http::int_to_status(static_cast<unsigned>(answer.status));
    std::string bytes = "HTTP/1.1 " + std::to_string(answer.status) + " ";
    bytes += boost::beast::http::obsolete_reason(status);
    bytes += "\r\n";
    bytes += "Date: ";
    bytes += date;
    bytes += "\r\n";
    if (!answer.contentType.empty()) {
        bytes += "Content-Type: ";
        bytes += answer.contentType;
        bytes += "\r\n";
    }
    // A 304 stands for the answer the client holds, whose length it knows; it has no body.
    if (answer.status != 304)
        bytes += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    if (!answer.entityTag.empty())
        bytes += "ETag: " + answer.entityTag + "\r\n";
    if (answer.maxAge >= 0)
        bytes += "Cache-Control: max-age=" + std::to_string(answer.maxAge) + "\r\n";
    if (answer.lastId >= 0)
        bytes += "Qelvo-Last-Id: " + std::to_string(answer.lastId) + "\r\n";
    if (!answer.allow.empty()) {
        bytes += "Allow: ";
        bytes += answer.allow;
        bytes += "\r\n";
    }
    if (!keepAlive)
        bytes += "Connection: close\r\n";
    else if (version < 11)
        bytes += "Connection: keep-alive\r\n";
    bytes += "\r\n";
    if (!headOnly)
        bytes += answer.body;
    return bytes;
}

// Everything the connections share. Connections still referred to by handlers in `io` when
// it goes are destroyed with it, without running.
struct HttpFront::Core
{
    Core(FrontLimits limits, RequestHandler handler, AnswerLog log)
        : limits(limits)
        , handler(std::move(handler))
        , log(std::move(log))
        , maxConnections(connectionCap(limits.maxConnections))
        , maxPerClient(std::max<std::size_t>(1, limits.maxConnectionsPerClient))
    {
    }

    void accept();
    void refuseCheaply(tcp::socket &socket, const std::string &client, bool clientAtCap);
    void logRefusals(Clock::time_point now);
    void sweep();
    void beginStop();
    void forget(std::list<std::shared_ptr<Connection>>::iterator place);
    // Whether one more request may be handed to the handler now.
    bool roomToAnswer() const
    {
        return answering < std::max<std::size_t>(1, limits.maxAnswering) &&
               outputHeld < limits.outputBytes;
    }
    // Hands the waiting requests to the handler while there is room.
    void answerWaiting();
    // Over the output bound with requests waiting: cuts the answers that slow readers have
    // held longest.
    void shedSlowWriters(Clock::time_point now);
    void holdOutput(std::size_t bytes);
    void releaseOutput(std::size_t bytes);
    // The Date header's value, made again once a second.
    const std::string &date();

    const FrontLimits limits;
    const RequestHandler handler;
    const AnswerLog log;
    const std::size_t maxConnections;
    const std::size_t maxPerClient;

    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer sweepTimer{io};
    asio::steady_timer acceptPause{io};
    std::list<std::shared_ptr<Connection>> connections;
    // Open connections by client address.
    std::unordered_map<std::string, std::size_t> perClient;
    bool stopping = false;

    // Connections refused since the last line that counted them, and in all.
    std::size_t refusedFull = 0;
    std::size_t refusedClient = 0;
    std::unordered_map<std::string, std::size_t> refusedBy;
    std::uint64_t refusedTotal = 0;
    Clock::time_point refusalsLoggedAt;

    std::size_t answering = 0;
    std::size_t outputHeld = 0;
    bool trimWhenIdle = false;
    std::deque<std::weak_ptr<Connection>> waiting;

    std::time_t dateSecond = -1;
    std::string dateText;
};

class HttpFront::Connection final : public std::enable_shared_from_this<Connection>
{
public:
    Connection(Core &core, tcp::socket socket, std::string client)
        : m_core(core)
        , m_socket(std::move(socket))
        , m_peer(std::move(client))
        , m_reader(core.limits.request)
        , m_input(core.limits.request.headBytes + 2 * readChunk)
    {
        boost::system::error_code error;
        m_socket.set_option(tcp::no_delay(true), error);
    }

    const std::string &client() const { return m_peer; }

    void start(std::list<std::shared_ptr<Connection>>::iterator place)
    {
        m_place = place;
        waitForRequest();
    }

    void expireIfDue(Clock::time_point now)
    {
        if (now < m_deadline)
            return;
        m_deadline = Clock::time_point::max();
        if (m_phase == Phase::Reading && m_reader.hasStarted()) {
            // The read under way must end before the answer is written.
            boost::system::error_code error;
            m_socket.cancel(error);
            refuse(408);
        } else if (m_phase == Phase::Writing) {
            // The write ends with what it got through, and the answer is logged as cut.
            boost::system::error_code error;
            m_socket.cancel(error);
        } else {
            close();
        }
    }

    // While this connection's answer is being written: when the writing began, and the bytes
    // it holds. Otherwise max() and 0.
    Clock::time_point writingSince() const
    {
        return m_phase == Phase::Writing ? m_writeStarted : Clock::time_point::max();
    }
    std::size_t heldBytes() const { return m_phase == Phase::Writing ? m_output.size() : 0; }

    // Ends the write under way, which is logged as cut, to give its memory to other answers.
    void cut()
    {
        if (m_phase != Phase::Writing)
            return;
        m_deadline = Clock::time_point::max();
        boost::system::error_code error;
        m_socket.cancel(error);
    }

    // The front stops: a connection waiting for its client goes now, one whose request is
    // under way after its answer.
    void stopServing()
    {
        if (m_phase == Phase::Reading)
            close();
    }

    // Hands the complete request to the handler; the front has made room for it.
    void answer()
    {
        ++m_core.answering;
        m_core.handler(m_reader.head(), [self = shared_from_this()](Answer answer) {
            asio::post(self->m_core.io, [self, answer = std::move(answer)]() mutable {
                --self->m_core.answering;
                self->m_core.answerWaiting();
                self->send(std::move(answer));
            });
        });
    }

private:
    enum class Phase { Reading, Answering, Writing, Lingering, Closed };

    void waitForRequest()
    {
        m_phase = Phase::Reading;
        m_reader.reset();
        m_deadline = m_core.limits.now() + m_core.limits.keepAliveIdle;
        if (m_input.size() > 0)
            takeInput();
        else
            readMore();
    }

    void readMore()
    {
        // Only an endless chunk header can fill the buffer: the head is capped well below.
        if (m_input.size() + readChunk > m_input.max_size()) {
            refuse(400);
            return;
        }
        m_socket.async_read_some(
            m_input.prepare(readChunk),
            [self = shared_from_this()](boost::system::error_code error, std::size_t size) {
                self->onRead(error, size);
            });
    }

    void onRead(boost::system::error_code error, std::size_t size)
    {
        if (m_phase != Phase::Reading || error == asio::error::operation_aborted)
            return;
        if (error) {
            // The end of the client's sending, or a broken connection: either way no request
            // can come any more, and every earlier one has been answered.
            close();
            return;
        }
        m_input.commit(size);
        takeInput();
    }

    void takeInput()
    {
        const bool started = m_reader.hasStarted();
        // The head and the body of a request are read in separate steps.
        while (m_input.size() > 0 && m_reader.state() == RequestReader::State::Reading) {
            const auto data = m_input.cdata();
            const std::size_t used = m_reader.read(
                std::string_view(static_cast<const char *>(data.data()), data.size()));
            m_input.consume(used);
            if (used == 0)
                break;
        }
        if (!started && m_reader.hasStarted())
            m_deadline = m_core.limits.now() + m_core.limits.requestDeadline;

        switch (m_reader.state()) {
        case RequestReader::State::Reading:
            readMore();
            break;
        case RequestReader::State::Refused:
            refuse(m_reader.refusal());
            break;
        case RequestReader::State::Complete:
            m_phase = Phase::Answering;
            // Answering waits for the service, not for the client.
            m_deadline = Clock::time_point::max();
            if (m_core.waiting.empty() && m_core.roomToAnswer())
                answer();
            else
                m_core.waiting.push_back(weak_from_this());
            break;
        }
    }

    void send(Answer answer)
    {
        if (m_phase != Phase::Answering)
            return;
        const RequestHead &head = m_reader.head();
        const bool keepAlive = head.keepAlive && !m_core.stopping && !answer.closeAfter;
        writeAnswer(answer, head.method, head.target, head.method == "HEAD", keepAlive,
                    head.version);
    }

    // After a refusal the connection cannot be trusted to be where a next request starts.
    void refuse(int status) { writeAnswer(refusal(status), "-", "-", false, false, 11); }

    void writeAnswer(const Answer &answer, std::string_view method, std::string_view target,
                     bool headOnly, bool keepAlive, unsigned version)
    {
        // Logged once the write has ended, with what it got through; the time is the
        // answer's.
        m_logLine = utcNow() + " " + m_peer + " " + printableForLog(method) + " " +
                    printableForLog(target) + " " + std::to_string(answer.status) + " ";
        m_bodySize = answer.body.size();
        m_output = answerBytes(answer, headOnly, keepAlive, version, m_core.date());
        m_headSize = m_output.size() - (headOnly ? 0 : m_bodySize);
        m_headOnly = headOnly;
        m_core.holdOutput(m_output.size());
        m_phase = Phase::Writing;
        m_writeStarted = m_core.limits.now();
        m_deadline = m_writeStarted + m_core.limits.writeDeadline;
        asio::async_write(m_socket, asio::buffer(m_output),
                          [self = shared_from_this(), keepAlive](boost::system::error_code error,
                                                                 std::size_t written) {
                              self->onWritten(error, written, keepAlive);
                          });
    }

    void onWritten(boost::system::error_code error, std::size_t written, bool keepAlive)
    {
        if (m_phase != Phase::Writing)
            return;
        if (m_core.log) {
            if (!error) {
                m_core.log(m_logLine + std::to_string(m_bodySize));
            } else {
                // What reached the client: written to the socket and acknowledged.
                const std::size_t delivered =
                    written - std::min(written, unacknowledgedBytes(m_socket));
                const std::size_t body =
                    m_headOnly ? 0
                               : std::min(m_bodySize, delivered - std::min(delivered, m_headSize));
                m_core.log(m_logLine + std::to_string(body) + " cut of " +
                           std::to_string(m_headOnly ? 0 : m_bodySize));
            }
        }
        const std::size_t held = m_output.size();
        // The answer's memory goes back now, not when the connection ends.
        std::string().swap(m_output);
        m_core.releaseOutput(held);
        if (error)
            close();
        else if (keepAlive && !m_core.stopping)
            waitForRequest();
        else
            linger();
    }

    void linger()
    {
        m_phase = Phase::Lingering;
        m_deadline = m_core.limits.now() + m_core.limits.lingerTime;
        boost::system::error_code error;
        m_socket.shutdown(tcp::socket::shutdown_send, error);
        m_input.clear();
        drain();
    }

    void drain()
    {
        m_socket.async_read_some(
            m_input.prepare(readChunk),
            [self = shared_from_this()](boost::system::error_code error, std::size_t size) {
                if (self->m_phase != Phase::Lingering)
                    return;
                self->m_drained += size;
                self->m_input.clear();
                if (error || self->m_drained > lingerBytes)
                    self->close();
                else
                    self->drain();
            });
    }

    void close()
    {
        if (m_phase == Phase::Closed)
            return;
        m_phase = Phase::Closed;
        boost::system::error_code error;
        m_socket.close(error);
        // The last owner may be this very list entry: keep the object alive until the end.
        const auto self = shared_from_this();
        m_core.forget(m_place);
    }

    Core &m_core;
    tcp::socket m_socket;
    std::string m_peer;
    RequestReader m_reader;
    boost::beast::flat_buffer m_input;
    std::string m_output;
    std::string m_logLine;
    std::size_t m_bodySize = 0;
    std::size_t m_headSize = 0;
    bool m_headOnly = false;
    Phase m_phase = Phase::Reading;
    Clock::time_point m_deadline;
    Clock::time_point m_writeStarted;
    std::size_t m_drained = 0;
    std::list<std::shared_ptr<Connection>>::iterator m_place;
};

void HttpFront::Core::accept()
{
    acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
        if (!acceptor.is_open())
            return;
        if (error) {
            // Out of file descriptors (or another passing failure): pause instead of spinning
            // on a listening socket that stays readable.
            acceptPause.expires_after(limits.sweepInterval);
            acceptPause.async_wait([this](boost::system::error_code waitError) {
                if (!waitError && acceptor.is_open())
                    accept();
            });
            return;
        }
        std::string client = clientAddress(socket);
        if (connections.size() >= maxConnections) {
            refuseCheaply(socket, client, false);
        } else if (const auto open = perClient.find(client);
                   open != perClient.end() && open->second >= maxPerClient) {
            refuseCheaply(socket, client, true);
        } else {
            ++perClient[client];
            auto connection =
                std::make_shared<Connection>(*this, std::move(socket), std::move(client));
            connections.push_back(connection);
            connection->start(std::prev(connections.end()));
        }
        accept();
    });
}

void HttpFront::Core::refuseCheaply(tcp::socket &socket, const std::string &client,
                                    bool clientAtCap)
{
    boost::system::error_code error;
    socket.non_blocking(true, error);
    socket.send(asio::buffer(tooManyConnections(date())), 0, error);
    socket.shutdown(tcp::socket::shutdown_both, error);
    socket.close(error);
    ++(clientAtCap ? refusedClient : refusedFull);
    ++refusedTotal;
    // Bounded by the connections one second can bring.
    ++refusedBy[client];
}

void HttpFront::Core::logRefusals(Clock::time_point now)
{
    if (refusedFull + refusedClient == 0 || now - refusalsLoggedAt < limits.refusalLogInterval)
        return;
    const auto most =
        std::max_element(refusedBy.begin(), refusedBy.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
    if (log) {
        log(utcNow() + " refused " + std::to_string(refusedFull + refusedClient) +
            " connections: " + std::to_string(refusedFull) + " at the cap of " +
            std::to_string(maxConnections) + " open connections, " + std::to_string(refusedClient) +
            " from clients at their cap of " + std::to_string(maxPerClient) + "; most from " +
            most->first + " (" + std::to_string(most->second) + "); " +
            std::to_string(refusedTotal) + " refused since the start");
    }
    refusedFull = 0;
    refusedClient = 0;
    refusedBy.clear();
    refusalsLoggedAt = now;
}

void HttpFront::Core::answerWaiting()
{
    while (!waiting.empty() && roomToAnswer()) {
        const std::shared_ptr<Connection> next = waiting.front().lock();
        waiting.pop_front();
        if (next)
            next->answer();
    }
}

void HttpFront::Core::holdOutput(std::size_t bytes)
{
    outputHeld += bytes;
    if (outputHeld >= trimAfterBytes)
        trimWhenIdle = true;
}

void HttpFront::Core::releaseOutput(std::size_t bytes)
{
    outputHeld -= std::min(outputHeld, bytes);
#if defined(__GLIBC__)
    // After a burst of large answers, the allocator would keep the freed memory for later; the
    // service hands it back instead, once nothing is held.
    if (outputHeld == 0 && trimWhenIdle) {
        trimWhenIdle = false;
        malloc_trim(0);
    }
#endif
    answerWaiting();
}

void HttpFront::Core::shedSlowWriters(Clock::time_point now)
{
    if (waiting.empty() || outputHeld < limits.outputBytes)
        return;
    // The answers that have been written longest: a client that reads takes a page in
    // milliseconds, so after a second these are slow readers, and they make way.
    std::vector<std::pair<Clock::time_point, Connection *>> slow;
    for (const std::shared_ptr<Connection> &connection : connections) {
        const Clock::time_point since = connection->writingSince();
        if (since <= now - limits.slowWriterGrace)
            slow.emplace_back(since, connection.get());
    }
    std::sort(slow.begin(), slow.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    std::size_t freed = 0;
    for (const auto &[since, connection] : slow) {
        if (outputHeld - std::min(outputHeld, freed) < limits.outputBytes)
            break;
        freed += connection->heldBytes();
        connection->cut();
    }
}

const std::string &HttpFront::Core::date()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t second = std::chrono::system_clock::to_time_t(now);
    if (second != dateSecond) {
        dateSecond = second;
        dateText = httpDate(now);
    }
    return dateText;
}

void HttpFront::Core::sweep()
{
    sweepTimer.expires_after(limits.sweepInterval);
    sweepTimer.async_wait([this](boost::system::error_code error) {
        if (error)
            return;
        const Clock::time_point now = limits.now();
        for (auto at = connections.begin(); at != connections.end();) {
            // The connection may remove itself from the list.
            const std::shared_ptr<Connection> connection = *at++;
            connection->expireIfDue(now);
        }
        logRefusals(now);
        shedSlowWriters(now);
        if (!(stopping && connections.empty()))
            sweep();
    });
}

void HttpFront::Core::beginStop()
{
    if (stopping)
        return;
    stopping = true;
    boost::system::error_code error;
    acceptor.close(error);
    acceptPause.cancel();
    for (auto at = connections.begin(); at != connections.end();) {
        const std::shared_ptr<Connection> connection = *at++;
        connection->stopServing();
    }
    if (connections.empty())
        sweepTimer.cancel();
}

void HttpFront::Core::forget(std::list<std::shared_ptr<Connection>>::iterator place)
{
    const auto open = perClient.find((*place)->client());
    if (open != perClient.end() && --open->second == 0)
        perClient.erase(open);
    connections.erase(place);
    if (stopping && connections.empty())
        sweepTimer.cancel();
}

HttpFront::HttpFront(FrontLimits limits, RequestHandler handler, AnswerLog log)
    : m_core(std::make_unique<Core>(limits, std::move(handler), std::move(log)))
{
}

HttpFront::~HttpFront() = default;

Bound HttpFront::bind(const std::string &host, int port)
{
    boost::system::error_code error;
    tcp::resolver resolver(m_core->io);
    const auto endpoints = resolver.resolve(
        host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, error);
    if (error)
        return {-1, resolverReason(host, error)};
    Bound bound;
    for (const auto &entry : endpoints) {
        tcp::acceptor &acceptor = m_core->acceptor;
        acceptor.open(entry.endpoint().protocol(), error);
        if (error) {
            bound.failure = error.message();
            continue;
        }
        // SO_REUSEADDR allows a quick restart; SO_REUSEPORT is never set, as it would let a
        // second service bind this port and silently take half of the requests.
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
        acceptor.bind(entry.endpoint(), error);
        if (!error)
            acceptor.listen(asio::socket_base::max_listen_connections, error);
        if (!error)
            return {acceptor.local_endpoint().port(), {}};
        bound.failure = error.message();
        acceptor.close(error);
    }
    return bound;
}

bool HttpFront::serve()
{
    if (!m_core->acceptor.is_open())
        return false;
    m_core->accept();
    m_core->sweep();
    m_core->io.run();
    return true;
}

void HttpFront::stop()
{
    asio::post(m_core->io, [core = m_core.get()] { core->beginStop(); });
}

} // namespace service
