/*
 * Turns Qt's asynchronous network request into a blocking call. OpenURL() starts the request,
 * gathers the body in a local event loop until the reply finishes, then sorts status and error
 * into one outcome.
 */
#include "transfer.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform {

namespace {

constexpr int MaxRedirects = 5;

// Shows the busy cursor for as long as a fetch blocks the interface.
class BusyCursor final
{
public:
    BusyCursor()
    {
        // Override cursors need a GUI application. Without one, m_active is cleared so that the
        // destructor does not restore a cursor that was never set.
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        else
            m_active = false;
    }
    ~BusyCursor()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
    }
    Q_DISABLE_COPY_MOVE(BusyCursor)

private:
    bool m_active = true;
};

} // namespace

Transfer::Transfer(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

Transfer::~Transfer() = default;

Transfer::Result Transfer::OpenURL(const QUrl &url)
{
    const BusyCursor busy;

    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // Limits the time without any data moving, not the length of the whole fetch.
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    QNetworkReply *reply = m_network->get(request);
    Result result;
    QByteArray body;
    bool tooLarge = false;

    // Read as data arrives so that an oversized body is cut off instead of buffered whole.
    connect(reply, &QNetworkReply::readyRead, reply, [&] {
        if (body.size() + reply->bytesAvailable() > m_maxBodyBytes) {
            // Set before abort(), whose cancel error would otherwise be reported as TimedOut.
            tooLarge = true;
            reply->abort();
            return;
        }
        body += reply->readAll();
    });

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply already finished will not signal again, and the loop would wait forever.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!tooLarge && reply->error() == QNetworkReply::NoError)
        body += reply->readAll();
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    // The order matters. Qt also reports a status such as 404 as an error, so the status is tested
    // before ConnectionFailed; a connection lost after a 200 still ends there.
    if (tooLarge)
        result.outcome = Outcome::TooLarge;
    else if (reply->error() == QNetworkReply::OperationCanceledError ||
             reply->error() == QNetworkReply::TimeoutError)
        result.outcome = Outcome::TimedOut;
    else if (result.httpStatus != 0 && (result.httpStatus < 200 || result.httpStatus > 299))
        result.outcome = Outcome::HttpError;
    else if (reply->error() != QNetworkReply::NoError)
        result.outcome = Outcome::ConnectionFailed;
    else {
        result.outcome = Outcome::Ok;
        result.body = std::move(body);
    }
    // The readyRead handler refers to local variables, so it must not run once this method has
    // returned.
    reply->disconnect();
    reply->deleteLater();
    return result;
}

} // namespace platform
