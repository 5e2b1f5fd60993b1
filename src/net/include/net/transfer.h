#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace net {

class TransferJob;

// Fetches catalogue pages with plain HTTP GETs. A fetch is a job that runs on the caller's event
// loop and reports once when it ends; nothing waits for it.
class Transfer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Transfer)

public:
    enum class Outcome {
        Ok,
        ConnectionFailed, // refused, reset, name not found, TLS failure
        TimedOut,
        HttpError, // a status outside 2xx
        TooLarge,  // the body exceeded maxBodyBytes()
        // 304 to a conditional GET: the copy the caller holds is still the service's answer.
        NotModified,
    };
    Q_ENUM(Outcome)

    using Header = std::pair<QByteArray, QByteArray>;

    struct Result
    {
        Outcome outcome = Outcome::ConnectionFailed;
        QByteArray body; // only meaningful when outcome is Ok; its capacity is its size
        int httpStatus = 0;
        // The answer's headers as sent (names as the service spelt them), for Ok and
        // NotModified; empty otherwise.
        QList<Header> headers;

        // The value of header `name` (compared without regard to case); several of the same
        // name are joined with ", " as HTTP allows. Empty when absent.
        QByteArray header(QByteArrayView name) const;
    };

    explicit Transfer(QObject *parent = nullptr);
    ~Transfer() override;

    // Starts a GET of `url`. Redirects are followed (at most five, never from https to http);
    // TLS certificate errors are never ignored. The job is a child of `owner`, so deleting the
    // owner aborts it; otherwise it deletes itself after it has finished or been aborted, and a
    // QPointer is the way to hold it.
    TransferJob *OpenURL(const QUrl &url, QObject *owner);
    // A conditional GET: the service answers 304 (reported as NotModified, without a body) when
    // `entityTag` still names its answer, else the whole answer as OpenURL does.
    TransferJob *OpenURLIfChanged(const QUrl &url, const QByteArray &entityTag, QObject *owner);

    // Time allowed without any data moving before a fetch is given up as timed out.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }

private:
    TransferJob *get(const QUrl &url, const QByteArray &entityTag, QObject *owner);

    QNetworkAccessManager *m_network = nullptr;
    std::chrono::milliseconds m_timeout{30'000};
    qint64 m_maxBodyBytes = 64 * 1024 * 1024;
};

// One fetch under way.
class TransferJob final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TransferJob)

public:
    ~TransferJob() override;

    const QUrl &url() const { return m_url; }
    bool isRunning() const { return m_reply != nullptr; }

    // Stops the fetch and drops its connection. `finished` is never emitted afterwards.
    void abort();

Q_SIGNALS:
    // Emitted exactly once when the fetch ends by itself, never after abort().
    void finished(const net::Transfer::Result &result);

private:
    friend class Transfer;
    TransferJob(const QUrl &url, QNetworkReply *reply, qint64 maxBodyBytes, bool conditional,
                QObject *owner);

    void readAvailable();
    void complete();
    void releaseReply();

    QUrl m_url;
    QNetworkReply *m_reply = nullptr; // owned by the network manager until released
    qint64 m_maxBodyBytes = 0;
    QByteArray m_body;
    bool m_tooLarge = false;
    bool m_conditional = false;
};

} // namespace net
