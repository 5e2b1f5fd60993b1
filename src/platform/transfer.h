#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;

namespace platform {

// Fetches catalogue pages: one HTTP GET at a time, blocking for the caller. While a fetch runs
// the event loop keeps painting the windows but takes no user input, so a second fetch cannot
// be started from the interface before the first one ends.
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
    };
    Q_ENUM(Outcome)

    struct Result
    {
        Outcome outcome = Outcome::ConnectionFailed;
        QByteArray body; // only meaningful when outcome is Ok
        int httpStatus = 0;
    };

    explicit Transfer(QObject *parent = nullptr);
    ~Transfer() override;

    // Fetches `url` with a plain GET and returns its body. Redirects are followed (at most
    // five, never from https to http); TLS certificate errors are never ignored.
    Result OpenURL(const QUrl &url);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }

private:
    QNetworkAccessManager *m_network = nullptr;
    std::chrono::milliseconds m_timeout{30'000};
    qint64 m_maxBodyBytes = 64 * 1024 * 1024;
};

} // namespace platform
