#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QProcess;

namespace widgets {

// How handing an address to the desktop ended.
struct HandOverResult
{
    enum class Kind {
        Opened,       // the desktop's opener passed it on to a program
        Failed,       // the opener ran and gave up: no program for it, or the program failed
        NoOpener,     // there is no opener on this desktop
        StillRunning, // the opener has not returned yet: it keeps the program in its hands
    };
    Kind kind = Kind::Opened;
    // The opener's exit status when it failed.
    int exitStatus = 0;

    friend bool operator==(const HandOverResult &, const HandOverResult &) = default;
};

// One address handed to the desktop's opener (xdg-open), which starts the program registered
// for its scheme. The address travels as one program argument, in full Unicode and exactly as
// written (QUrl would lower-case or reject the case-sensitive payload some download schemes
// keep where a host name goes), never through a shell: it cannot become a command. The opener
// runs as a process of its own, watched through the event loop, so the window never waits for
// it. xdg-open is run rather than QDesktopServices::openUrl because its exit status is the one
// way to learn whether a program took the address.
//
// finished() is emitted exactly once: when the opener exits, fails to start, or has run for
// `patience` (some desktops' openers stay until the program they started exits; such an opener
// is left to run and its end is not reported). The hand-over deletes itself once the opener has
// ended; deleted before, it stops the opener and reports nothing.
class HandOver final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HandOver)

public:
    HandOver(const QString &address, std::chrono::milliseconds patience, QObject *parent = nullptr);
    ~HandOver() override;

Q_SIGNALS:
    void finished(const widgets::HandOverResult &result);

private:
    void report(HandOverResult result);

    QProcess *m_opener = nullptr;
    bool m_reported = false;
};

} // namespace widgets
