#pragma once

#include "session/loadstatus.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

namespace session {

class BrowsingSession;

// What the status line says: a sentence in the interface language, and whether it tells of a
// failure (which the line marks) or only informs.
struct StatusMessage
{
    enum class Kind { Information, Failure };

    QString text;
    Kind kind = Kind::Information;

    bool isFailure() const { return kind == Kind::Failure; }
    friend bool operator==(const StatusMessage &, const StatusMessage &) = default;
};

// How handing a link to the desktop ended.
enum class LinkOutcome {
    Opened,    // a program on the desktop took it
    Refused,   // never handed over: a local file, a script or a data address
    NoProgram, // no program on the desktop took it
    Declined,  // the user chose not to hand it over
};

// The one source of the status line's words. It follows the session's load status, the filter
// over the page and what became of the last link the user opened, and says the one that
// matters now:
// - a link that was refused or found no program says so until the user's next action (another
//   row, a load, a change of the filter, a link that opens);
// - while the filter narrows a page on screen, how many of its records are shown;
// - otherwise the load status, a load under way with the seconds waited once it takes longer
//   than a second, an attempt the session makes on its own while the service is away as the
//   failure it still is.
class StatusReport final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusReport)

public:
    // `second` is how long a second lasts, so that tests need not wait for one.
    explicit StatusReport(const BrowsingSession &session,
                          std::chrono::milliseconds second = std::chrono::seconds(1),
                          QObject *parent = nullptr);

    const StatusMessage &message() const { return m_message; }
    // Whether the load under way has run for a second or longer.
    bool isSlowLoad() const { return m_secondsWaited > 0; }

    void reportLink(LinkOutcome outcome);

Q_SIGNALS:
    void messageChanged(const session::StatusMessage &message);
    // The load under way has now run for a second, or the slow load ended.
    void slowLoadChanged(bool slow);

private:
    void followLoad(const LoadStatus &status);
    void forgetLink();
    void update();
    StatusMessage current() const;

    const BrowsingSession &m_session;
    QTimer m_ticks;
    int m_secondsWaited = 0;
    // The last link's failure, shown until the next action; Opened when there is none to show.
    LinkOutcome m_link = LinkOutcome::Opened;
    StatusMessage m_message;
};

} // namespace session

Q_DECLARE_METATYPE(session::StatusMessage)
