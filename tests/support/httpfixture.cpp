#include "httpfixture.h"

#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace testsupport {

HttpFixture::HttpFixture(QObject *parent)
    : QObject(parent)
{
    m_handler = [](const QByteArray &) { return Response::error(404); };
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
    m_server.listen(QHostAddress::LocalHost);
}

QUrl HttpFixture::url(const QString &path) const
{
    return QUrl(u"http://127.0.0.1:"_s + QString::number(port()) + path);
}

QUrl HttpFixture::refusingUrl(const QString &path)
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(u"http://127.0.0.1:"_s + QString::number(port) + path);
}

int HttpFixture::releaseHeld()
{
    int sent = 0;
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
        if (socket->property("answered").toBool())
            return;
        ++m_abandoned;
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // Requests carry no body; the head ends at the first empty line.
        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", head);
        if (!head.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray target = requestLine.value(1);
        m_targets.append(target);

        const Response response = m_handler(target);
        switch (response.kind) {
        case Response::Kind::Reset:
            socket->setProperty("answered", true);
            socket->abort();
            return;
        case Response::Kind::Silent:
            return;
        case Response::Kind::Held:
            m_held.append({socket, response});
            return;
        case Response::Kind::Answer:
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
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace testsupport
