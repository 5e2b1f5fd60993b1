#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>

namespace testsupport {

// An HTTP/1.1 server on the loopback address for tests: it answers every request through a
// handler that sends exact bytes, or misbehaves on purpose (reset, silence), and remembers what
// it was asked. It runs on the test's own event loop.
class HttpFixture final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HttpFixture)

public:
    struct Response
    {
        enum class Kind { Answer, Reset, Silent, Held };
        Kind kind = Kind::Answer;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain; charset=utf-8";
        QList<std::pair<QByteArray, QByteArray>> headers;

        static Response ok(const QByteArray &body) { return {Kind::Answer, 200, body, {}, {}}; }
        static Response error(int status, const QByteArray &body = {})
        {
            return {Kind::Answer, status, body, {}, {}};
        }
        static Response reset() { return {Kind::Reset, 0, {}, {}, {}}; }
        // Never answers: the client must give up by itself.
        static Response silent() { return {Kind::Silent, 0, {}, {}, {}}; }
        // Answers `body` with 200 only when the test calls releaseHeld(), so that a test can act
        // while a request is under way without guessing at timing.
        static Response held(const QByteArray &body) { return {Kind::Held, 200, body, {}, {}}; }
        // 304 without a body, as to a conditional request whose tag still matches.
        static Response notModified() { return {Kind::Answer, 304, {}, {}, {}}; }

        Response &&withHeader(const QByteArray &name, const QByteArray &value) &&
        {
            headers.append({name, value});
            return std::move(*this);
        }
    };
    // One request as received: its target (path and query, still percent-encoded) and headers.
    struct Request
    {
        QByteArray target;
        QList<std::pair<QByteArray, QByteArray>> headers;

        // The value of header `name`, compared without regard to case; empty when absent.
        QByteArray header(QByteArrayView name) const;
    };
    using Handler = std::function<Response(const QByteArray &target)>;
    using RequestHandler = std::function<Response(const Request &request)>;

    explicit HttpFixture(QObject *parent = nullptr);

    void setHandler(Handler handler);
    void setRequestHandler(RequestHandler handler) { m_handler = std::move(handler); }
    // Sends every answer (not resets, silence or held ones) `delay` after its request came, as
    // a service far away would.
    void setAnswerDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    // Every request target received so far, in order.
    const QList<QByteArray> &targets() const { return m_targets; }
    // How many requests asked for `target`.
    qsizetype requestsFor(const QByteArray &target) const { return m_targets.count(target); }
    void clearTargets() { m_targets.clear(); }
    // Answers 404 to every target that starts with `path`, without the handler and without
    // keeping the target: an address a seed service's host does not have, which tests of the
    // seed's behaviour need not count.
    void setUnknownPath(const QByteArray &path) { m_unknownPath = path; }
    QUrl url(const QString &path) const;
    // Sends every held answer whose client is still connected; returns how many were sent.
    int releaseHeld();
    // Clients that closed their connection before their answer was sent.
    int abandonedRequests() const { return m_abandoned; }
    quint16 port() const { return m_server.serverPort(); }

    // A loopback address on which nothing listens, for refused connections.
    static QUrl refusingUrl(const QString &path);

private:
    void serve(QTcpSocket *socket);
    static void answer(QTcpSocket *socket, const Response &response);

    QTcpServer m_server;
    RequestHandler m_handler;
    std::chrono::milliseconds m_delay{0};
    QList<QByteArray> m_targets;
    QList<std::pair<QPointer<QTcpSocket>, Response>> m_held;
    int m_abandoned = 0;
    QByteArray m_unknownPath;
};

} // namespace testsupport
