/*
 * Accepts loopback connections, gathers each request head until its empty line, and lets the
 * handler's response decide whether the socket is answered, aborted, held or left alone.
 * Everything runs through signals on the event loop, so a test must keep that loop turning. The
 * socket itself carries the state of its exchange in two dynamic properties: the bytes read so
 * far, and whether the server has dealt with the request, which tells an abandoned client from a
 * served one.
 */
#include "httpfixture.h"

#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace testsupport {

HttpFixture::HttpFixture(QObject *parent)
    : QObject(parent)
{
    m_handler = [](const Request &) { return Response::error(404); };
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
    m_server.listen(QHostAddress::LocalHost);
}

QByteArray HttpFixture::Request::header(QByteArrayView name) const
{
    for (const auto &[headerName, value] : headers) {
        if (name.compare(headerName, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void HttpFixture::setHandler(Handler handler)
{
    // Wrapped so that m_handler has one form; whichever setter ran last decides the answers.
    m_handler = [handler = std::move(handler)](const Request &request) {
        return handler(request.target);
    };
}

QUrl HttpFixture::url(const QString &path) const
{
    return QUrl(u"http://127.0.0.1:"_s + QString::number(port()) + path);
}

QUrl HttpFixture::refusingUrl(const QString &path)
{
    QTcpServer probe;
    // With no port given the system picks a free one, which is known only after listening.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(u"http://127.0.0.1:"_s + QString::number(port) + path);
}

int HttpFixture::releaseHeld()
{
    int sent = 0;
    // The list is emptied before anything is sent, so a response goes out at most once. Entries
    // whose client has left are dropped without being counted.
    for (const auto &[socket, response] : std::exchange(m_held, {})) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            answer(socket, response);
            ++sent;
        }
    }
    return sent;
}

void HttpFixture::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // Silent, held and delayed requests stay unmarked until answered, so a client that gives
        // up on one is counted.
        if (socket->property("answered").toBool())
            return;
        ++m_abandoned;
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // Requests carry no body; the head ends at the first empty line.
        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        // A head may arrive in several pieces; what came so far is kept for the next readyRead.
        socket->setProperty("head", head);
        if (!head.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
        Request request;
        // "GET /a?b=1 HTTP/1.1" gives "/a?b=1"; value() yields an empty target for a malformed
        // line instead of failing.
        request.target = lines.value(0).trimmed().split(' ').value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.append(
                    {lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        if (!m_unknownPath.isEmpty() && request.target.startsWith(m_unknownPath)) {
            // A seed service's host: the address is not there, and the test is not told.
            answer(socket, Response::error(404, "not found"));
            return;
        }
        m_targets.append(request.target);

        const Response response = m_handler(request);
        switch (response.kind) {
        case Response::Kind::Reset:
            // Marked first, because abort() emits disconnected at once and the reset would count
            // as abandoned.
            socket->setProperty("answered", true);
            socket->abort();
            return;
        case Response::Kind::Silent:
            return;
        case Response::Kind::Held:
            m_held.append({socket, response});
            return;
        case Response::Kind::Answer:
            if (m_delay.count() > 0) {
                // With the socket as context, the timer's callback is dropped if the socket is
                // deleted first.
                QTimer::singleShot(m_delay, Qt::PreciseTimer, socket, [socket, response] {
                    if (socket->state() == QAbstractSocket::ConnectedState)
                        answer(socket, response);
                });
                return;
            }
            answer(socket, response);
            return;
        }
    });
}

void HttpFixture::answer(QTcpSocket *socket, const Response &response)
{
    socket->setProperty("answered", true);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    // A 304 stands for an answer the client has; it carries no body and says no length.
    if (response.status != 304)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    // Closes only after the pending bytes are written, which makes each connection serve one
    // answer.
    socket->disconnectFromHost();
}

} // namespace testsupport
