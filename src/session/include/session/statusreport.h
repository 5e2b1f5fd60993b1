#pragma once

#include "session/loadstatus.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>

namespace session {

class BrowsingSession;

// What the status line says: a sentence in the interface language, and whether it tells of a
// failure (which the line marks) or only informs.
struct StatusMessage
{
    enum class Kind { Information, Failure };

    QString text;
    Kind kind = Kind::Information;
    // The link the sentence is about, which the status line offers to copy; empty otherwise.
    QString linkAddress;

    bool isFailure() const { return kind == Kind::Failure; }
    friend bool operator==(const StatusMessage &, const StatusMessage &) = default;
};

// How handing a link to the desktop went.
enum class LinkOutcome {
    Opening,     // handed to the desktop's opener, which has not answered yet
    Opened,      // a program on the desktop took it
    Refused,     // never handed over: a local file, a script or a data address
    Undecodable, // never handed over: a thunder link that does not decode
    NoProgram,   // no program on the desktop takes it, or there is no opener at all
    Failed,      // the opener ran and failed, with its exit status
    Declined,    // the user chose not to hand it over
};

// A link's hand-over as the status line tells it.
struct LinkReport
{
    LinkOutcome outcome = LinkOutcome::Opened;
    // The address handed over (a thunder link's unwrapped one).
    QString address;
    // The program the desktop gives the address's scheme to; empty when not known.
    QString program;
    // The opener's exit status, for Failed.
    int exitStatus = 0;
    // Why the link was not handed over, for Undecodable.
    QString reason;

    friend bool operator==(const LinkReport &, const LinkReport &) = default;
};

// The one source of the status line's words. It follows the session's load status, the filter
// over the page and what became of the last link the user opened, and says the one that
// matters now:
// - how the last link's hand-over went (to which program, or why not), until the user's next
//   action (another row, a load, a change of the filter); a question the user declined says
//   nothing;
// - a load that failed, and an attempt the session makes on its own while the service is away;
// - settings that could not be written, until the user's next action: neither a count nor a
//   load's result that comes meanwhile takes its place;
// - while the filter narrows a page on screen, how many of its records are shown;
// - otherwise the load status, a load under way with the seconds waited once it takes longer
//   than a second.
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

    void reportLink(const session::LinkReport &report);
    // `path` could not be written, for the system's `reason`. Said once for each file, however
    // often it fails.
    void reportUnsaved(const QString &path, const QString &reason);

Q_SIGNALS:
    void messageChanged(const session::StatusMessage &message);
    // The load under way has now run for a second, or the slow load ended.
    void slowLoadChanged(bool slow);

private:
    void followLoad(const LoadStatus &status);
    // The user acted: what stood until then goes.
    void forgetUntilAction();
    void update();
    StatusMessage current() const;

    const BrowsingSession &m_session;
    QTimer m_ticks;
    int m_secondsWaited = 0;
    // The last link's hand-over, shown until the next action.
    std::optional<LinkReport> m_link;
    // Settings that could not be written, shown until the next action; and every file said so.
    std::optional<StatusMessage> m_unsaved;
    QStringList m_unsavedSaid;
    StatusMessage m_message;
};

} // namespace session

Q_DECLARE_METATYPE(session::StatusMessage)
Q_DECLARE_METATYPE(session::LinkReport)
