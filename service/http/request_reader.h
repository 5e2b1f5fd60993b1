#pragma once

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace service {

// What a request may take at most before it is refused.
struct RequestLimits
{
    // The request line and every header line, with their line ends.
    std::size_t headBytes = 16 * 1024;
    std::size_t targetBytes = 8 * 1024;
    // A body that comes with a request is read and dropped up to this size; a larger one ends
    // the connection, since its end is where the next request would begin.
    std::size_t discardedBodyBytes = 16 * 1024;
};

// The parts of a request the service answers from.
struct RequestHead
{
    std::string method;
    std::string target;
    // 10 for HTTP/1.0, 11 for HTTP/1.1.
    unsigned version = 11;
    bool keepAlive = true;
    // Every If-None-Match line's value, joined with ", " as HTTP allows; empty when none.
    std::string ifNoneMatch;
};

// Whether `host` is a Host field value RFC 9110 allows: empty, or a host (a name or IPv4
// address of RFC 3986's reg-name characters, or a bracketed IPv6 address) with an optional
// ":port" of digits up to 65535. Userinfo ("user@host"), paths, spaces and bytes outside
// ASCII are not.
bool isValidHostField(std::string_view host);

// Reads one request at a time from the bytes of a connection, without doing any I/O. Beast's
// parser does the HTTP grammar (token field names, one Content-Length, the head and body
// caps); on top of it the reader refuses what a careful server should not guess at: folded
// header lines, a missing, repeated or malformed Host, any Transfer-Encoding (a body must come with
// a Content-Length), and versions other than 1.0 and 1.1.
class RequestReader final
{
public:
    enum class State {
        // Waiting for more of the head, or of a body being dropped.
        Reading,
        // head() is a whole request, its body (if any) consumed.
        Complete,
        // refusal() is the status to answer with; the connection cannot carry another request.
        Refused,
    };

    explicit RequestReader(RequestLimits limits = {});

    // Reads from the front of `bytes`, which must start with the first byte not used by the
    // earlier calls for this request. Returns how many bytes were used; while the head is
    // incomplete that can be 0, and the caller offers the same bytes again with more after
    // them. Does nothing once the request is Complete or Refused.
    std::size_t read(std::string_view bytes);

    State state() const { return m_state; }
    // True once any byte of the current request has been read.
    bool hasStarted() const { return m_started; }
    const RequestHead &head() const { return m_head; }
    // 400, 411, 413, 414, 431 or 501; 0 unless Refused.
    int refusal() const { return m_refusal; }

    // Starts on the next request of the same connection.
    void reset();

private:
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

    std::size_t readHead(std::string_view bytes);
    std::size_t readBody(std::string_view bytes);
    // The checks Beast leaves to the server, once the head is parsed.
    void acceptHead();
    // 414 when the target (so far) is over its cap, else 431.
    void refuseHead(std::string_view head);
    void refuse(int status);

    RequestLimits m_limits;
    std::optional<Parser> m_parser;
    State m_state = State::Reading;
    bool m_started = false;
    // How far the search for the end of the head has got in the bytes offered.
    std::size_t m_scanned = 0;
    RequestHead m_head;
    int m_refusal = 0;
};

} // namespace service
