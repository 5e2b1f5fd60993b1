#pragma once

#include <QObject>

class QSocketNotifier;

namespace app {

// Turns SIGTERM, SIGINT and SIGHUP (what log-out, shutdown, `kill` and a closed terminal
// send) into quitRequested() on the event loop, so that the program ends as Ctrl+Q ends it
// and saves what it saves. The handler only writes the signal's number into a pipe; all else
// runs in the loop. One at a time per process; the signals' default handling returns with its
// end.
class QuitSignals final : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

Q_SIGNALS:
    void quitRequested(int signalNumber);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace app
