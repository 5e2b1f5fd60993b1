/*
 * Runs an HTTP GET as a job that deletes itself and ends in one result. Transfer builds the
 * request and hands the reply to a new job, which gathers the body as data arrives and turns the
 * ended reply into an outcome. A null reply pointer marks a job that has ended, so the normal end,
 * the size limit and an abort all release the reply.
 */
#include "net/transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace net {

namespace {

constexpr int MaxRedirects = 5;

// The order of the tests decides the outcome: a transfer that stalls after a 200 status is still
// TimedOut, and a 404, which Qt also reports as an error, is HttpError rather than
// ConnectionFailed. Status 0 means that no response arrived, so a failed name lookup passes the
// status test and ends as ConnectionFailed.
Transfer::Outcome outcomeOf(const QNetworkReply &reply, int httpStatus, bool conditional)
{
    // Qt reports its own transfer time-out as a cancelled operation.
    if (reply.error() == QNetworkReply::OperationCanceledError ||
        reply.error() == QNetworkReply::TimeoutError)
        return Transfer::Outcome::TimedOut;
    // A 304 means something only as the answer to a question the caller asked.
    if (conditional && httpStatus == 304 && reply.error() == QNetworkReply::NoError)
        return Transfer::Outcome::NotModified;
    if (httpStatus != 0 && (httpStatus < 200 || httpStatus > 299))
        return Transfer::Outcome::HttpError;
    if (reply.error() != QNetworkReply::NoError)
        return Transfer::Outcome::ConnectionFailed;
    return Transfer::Outcome::Ok;
}

} // namespace

Transfer::Transfer(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

Transfer::~Transfer() = default;

QByteArray Transfer::Result::header(QByteArrayView name) const
{
    QByteArray value;
    for (const auto &[headerName, headerValue] : headers) {
        if (name.compare(headerName, Qt::CaseInsensitive) != 0)
            continue;
        if (!value.isEmpty())
            value += ", ";
        value += headerValue;
    }
    return value;
}

TransferJob *Transfer::OpenURL(const QUrl &url, QObject *owner)
{
    return get(url, {}, owner);
}

TransferJob *Transfer::OpenURLIfChanged(const QUrl &url, const QByteArray &entityTag,
                                        QObject *owner)
{
    return get(url, entityTag, owner);
}

TransferJob *Transfer::get(const QUrl &url, const QByteArray &entityTag, QObject *owner)
{
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    // An empty tag sends no If-None-Match, and a 304 would then be reported as HttpError.
    const bool conditional = !entityTag.isEmpty();
    if (conditional)
        request.setRawHeader("If-None-Match", entityTag);
    return new TransferJob(url, m_network->get(request), m_maxBodyBytes, conditional, owner);
}

TransferJob::TransferJob(const QUrl &url, QNetworkReply *reply, qint64 maxBodyBytes,
                         bool conditional, QObject *owner)
    : QObject(owner)
    , m_url(url)
    , m_reply(reply)
    , m_maxBodyBytes(maxBodyBytes)
    , m_conditional(conditional)
{
    connect(m_reply, &QNetworkReply::readyRead, this, &TransferJob::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &TransferJob::complete);
}

TransferJob::~TransferJob()
{
    // Covers deletion by the owner in mid-fetch; once the reply is released this does nothing.
    abort();
}

void TransferJob::abort()
{
    if (!m_reply)
        return;
    // Disconnected first: aborting a reply makes it report `finished` at once.
    m_reply->disconnect(this);
    m_reply->abort();
    releaseReply();
    deleteLater();
}

void TransferJob::readAvailable()
{
    // Read as data arrives so that an oversized body is cut off instead of buffered whole.
    if (m_body.size() + m_reply->bytesAvailable() > m_maxBodyBytes) {
        // With a limit of 100, 90 bytes held and 11 waiting make 101 and end the fetch here, while
        // exactly 100 are still read. The reply is disconnected before its abort, so complete()
        // runs once, from the direct call below.
        m_tooLarge = true;
        m_reply->disconnect(this);
        m_reply->abort();
        complete();
        return;
    }
    m_body += m_reply->readAll();
}

void TransferJob::complete()
{
    Transfer::Result result;
    result.httpStatus = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_tooLarge) {
        result.outcome = Transfer::Outcome::TooLarge;
    } else {
        if (m_reply->error() == QNetworkReply::NoError)
            m_body += m_reply->readAll();
        result.outcome = outcomeOf(*m_reply, result.httpStatus, m_conditional);
        if (result.outcome == Transfer::Outcome::Ok) {
            // The body grew in steps; a caller that keeps it should not keep the slack too.
            m_body.squeeze();
            result.body = std::move(m_body);
        }
        if (result.outcome == Transfer::Outcome::Ok ||
            result.outcome == Transfer::Outcome::NotModified) {
            result.headers = m_reply->rawHeaderPairs();
        }
    }
    m_body.clear();
    releaseReply();
    deleteLater();
    // Comes last, when the reply is released and deletion is scheduled: a slot sees isRunning() as
    // false, an abort() from it does nothing, and no member is touched after it returns.
    Q_EMIT finished(result);
}

void TransferJob::releaseReply()
{
    m_reply->disconnect(this);
    // Deferred because this can run inside a signal of the reply itself.
    m_reply->deleteLater();
    m_reply = nullptr;
}

} // namespace net
