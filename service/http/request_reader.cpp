#include "request_reader.h"

#include <boost/beast/http/error.hpp>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdint>

namespace service {

namespace http = boost::beast::http;

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The target of a request line, or of as much of one as has arrived.
std::string_view targetOf(std::string_view head)
{
    const std::size_t firstSpace = head.find(' ');
    if (firstSpace == std::string_view::npos)
        return {};
    const std::string_view rest = head.substr(firstSpace + 1);
    return rest.substr(0, rest.find_first_of(" \r\n"));
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isAlphaNumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// RFC 3986 reg-name (which takes in IPv4 addresses): unreserved characters, sub-delimiters
// and %HH escapes; not empty.
bool isRegName(std::string_view name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (isAlphaNumeric(c) ||
            std::string_view("-._~!$&'()*+,;=").find(c) != std::string_view::npos)
            continue;
        if (c == '%' && i + 2 < name.size() && isHexDigit(name[i + 1]) && isHexDigit(name[i + 2])) {
            i += 2;
            continue;
        }
        return false;
    }
    return true;
}

// RFC 3986 IP-literal without its brackets: an IPv6 address, or "v" HEX "." and more.
bool isIpLiteral(std::string_view literal)
{
    if (literal.size() > 2 && (literal[0] == 'v' || literal[0] == 'V')) {
        const std::size_t dot = literal.find('.');
        if (dot == std::string_view::npos || dot == 1 || dot + 1 == literal.size())
            return false;
        for (std::size_t i = 1; i < dot; ++i) {
            if (!isHexDigit(literal[i]))
                return false;
        }
        for (const char c : literal.substr(dot + 1)) {
            if (!isAlphaNumeric(c) &&
                std::string_view("-._~!$&'()*+,;=:").find(c) == std::string_view::npos)
                return false;
        }
        return true;
    }
    // Hex digits, colons and one embedded IPv4 address at the end; inet_pton judges the rest.
    if (literal.empty() || literal.size() > 45)
        return false;
    const std::string text(literal);
    in6_addr address{};
    return ::inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

} // namespace

bool isValidHostField(std::string_view host)
{
    // An empty value is what a client sends for a target without an authority.
    if (host.empty())
        return true;
    std::size_t nameEnd = host.size();
    if (host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos || !isIpLiteral(host.substr(1, close - 1)))
            return false;
        nameEnd = close + 1;
    } else {
        nameEnd = std::min(host.rfind(':'), host.size());
        if (!isRegName(host.substr(0, nameEnd)))
            return false;
    }
    if (nameEnd == host.size())
        return true;
    // A port written at all must be one: 1 to 5 digits, at most 65535.
    if (host[nameEnd] != ':')
        return false;
    const std::string_view port = host.substr(nameEnd + 1);
    if (port.empty() || port.size() > 5)
        return false;
    std::uint32_t number = 0;
    for (const char c : port) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return number <= 65535;
}

RequestReader::RequestReader(RequestLimits limits)
    : m_limits(limits)
{
    reset();
}

void RequestReader::reset()
{
    m_parser.emplace();
    m_parser->header_limit(static_cast<std::uint32_t>(m_limits.headBytes));
    m_parser->body_limit(m_limits.discardedBodyBytes);
    m_state = State::Reading;
    m_started = false;
    m_scanned = 0;
    m_head = RequestHead();
    m_refusal = 0;
}

std::size_t RequestReader::read(std::string_view bytes)
{
    if (m_state != State::Reading || bytes.empty())
        return 0;
    return m_parser->is_header_done() ? readBody(bytes) : readHead(bytes);
}

std::size_t RequestReader::readHead(std::string_view bytes)
{
    // Empty lines before a request are skipped, as old clients send one after a body.
    std::size_t blank = 0;
    if (!m_started) {
        while (bytes.substr(blank, 2) == "\r\n")
            blank += 2;
        if (blank == bytes.size() || bytes.substr(blank) == "\r")
            return blank;
        m_started = true;
    }
    const std::string_view head = bytes.substr(blank);

    // The whole head is found first and handed to Beast in one piece: Beast alone would keep
    // header lines it has read so far and apply its cap to the rest, and folded lines would
    // reach it joined.
    // Bytes past the cap are never looked at: a head that has not ended by then is refused.
    const std::size_t scanEnd = std::min(head.size(), m_limits.headBytes);
    std::size_t end = 0;
    for (std::size_t i = m_scanned; i < scanEnd && end == 0; ++i) {
        if (head[i] != '\n')
            continue;
        if (i == 0 || head[i - 1] != '\r') {
            refuse(400);
            return blank;
        }
        if (i >= 3 && head.substr(i - 3, 4) == "\r\n\r\n") {
            end = i + 1;
        } else if (i + 1 == head.size()) {
            // Whether the next line is folded is seen only with its first byte.
            m_scanned = i;
            break;
        } else if (isBlank(head[i + 1])) {
            refuse(400);
            return blank;
        }
        m_scanned = i + 1;
    }

    if (end == 0) {
        if (head.size() > m_limits.headBytes || targetOf(head).size() > m_limits.targetBytes)
            refuseHead(head);
        return blank;
    }
    if (targetOf(head).size() > m_limits.targetBytes) {
        refuseHead(head);
        return blank;
    }

    boost::beast::error_code error;
    m_parser->eager(false);
    const std::size_t used = m_parser->put(boost::asio::buffer(head.data(), end), error);
    if (error || !m_parser->is_header_done() || used != end) {
        refuse(error == http::error::body_limit ? 413 : 400);
        return blank + used;
    }
    acceptHead();
    return blank + end;
}

std::size_t RequestReader::readBody(std::string_view bytes)
{
    boost::beast::error_code error;
    m_parser->eager(true);
    const std::size_t used = m_parser->put(boost::asio::buffer(bytes.data(), bytes.size()), error);
    if (error == http::error::need_more)
        return used;
    if (error) {
        refuse(error == http::error::body_limit ? 413 : 400);
        return used;
    }
    // The body is not needed: only that it ends where it says.
    m_parser->get().body().clear();
    if (m_parser->is_done())
        m_state = State::Complete;
    return used;
}

void RequestReader::acceptHead()
{
    const auto &message = m_parser->get();
    const std::size_t hosts = message.count(http::field::host);
    if (hosts > 1 || (message.version() == 11 && hosts == 0)) {
        refuse(400);
        return;
    }
    if (hosts == 1 && !isValidHostField(message[http::field::host])) {
        refuse(400);
        return;
    }
    if (message.find(http::field::transfer_encoding) != message.end()) {
        // Without chunked as the last coding the body's end cannot be known, so whatever
        // follows could be taken for another request. A chunked body is refused as well: no
        // request here needs a body, and where a chunked body ends depends on a parser that
        // reads malformed chunk lines differently as they arrive whole or in pieces. HTTP lets
        // a server ask for a length instead (411).
        if (message.version() < 11) {
            refuse(400);
            return;
        }
        refuse(m_parser->chunked() ? 411 : 501);
        return;
    }
    m_head.method = std::string(message.method_string());
    m_head.target = std::string(message.target());
    m_head.version = message.version();
    m_head.keepAlive = message.keep_alive();
    m_head.ifNoneMatch.clear();
    const auto [first, last] = message.equal_range(http::field::if_none_match);
    for (auto field = first; field != last; ++field) {
        if (!m_head.ifNoneMatch.empty())
            m_head.ifNoneMatch += ", ";
        m_head.ifNoneMatch += field->value();
    }
    if (m_parser->is_done())
        m_state = State::Complete;
}

void RequestReader::refuseHead(std::string_view head)
{
    refuse(targetOf(head).size() > m_limits.targetBytes ? 414 : 431);
}

void RequestReader::refuse(int status)
{
    m_state = State::Refused;
    m_refusal = status;
}

} // namespace service
