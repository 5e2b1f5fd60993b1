/*
 * Chooses the one message the status line shows out of the load, the last link opened, a settings
 * file that could not be saved and the filter. Handlers only change the remembered state and then
 * call update(), which has current() work the message out afresh and emits only when it differs.
 * The order of the tests in current() is the priority of the sources. A user's action clears the
 * notices left from before it.
 */
#include "session/statusreport.h"

#include "session/browsingsession.h"
#include "session/recordfilter.h"
#include "session/statustext.h"

#include <QCoreApplication>

namespace session {

namespace {

// Saved counts as a failure although a page is on screen: it is a copy, shown because the service
// could not be reached.
bool isFailure(const LoadStatus &status)
{
    return status.state == LoadStatus::State::Failed || status.state == LoadStatus::State::Saved;
}

StatusMessage linkMessage(const LinkReport &link)
{
    using Kind = StatusMessage::Kind;
    const bool named = !link.program.isEmpty();
    // Every message about a link carries its address, whatever the outcome.
    const auto said = [&link](QString text, Kind kind) {
        return StatusMessage{std::move(text), kind, link.address};
    };
    switch (link.outcome) {
    case LinkOutcome::Opening:
        if (!named)
            return said(QCoreApplication::translate("session::StatusText", "正在交给系统打开…"),
                        Kind::Information);
        //: %1 is the name of the program the desktop opens the link with.
        return said(QCoreApplication::translate("session::StatusText", "正在交给 %1 打开…")
                        .arg(link.program),
                    Kind::Information);
    case LinkOutcome::Opened:
        if (!named)
            return said(QCoreApplication::translate("session::StatusText", "已交给系统打开"),
                        Kind::Information);
        //: %1 is the name of the program the desktop opens the link with.
        return said(
            QCoreApplication::translate("session::StatusText", "已交给 %1 打开").arg(link.program),
            Kind::Information);
    case LinkOutcome::Refused:
        return said(QCoreApplication::translate(
                        "session::StatusText",
                        "此链接不会交给系统打开：本地文件、脚本和数据地址一律不打开"),
                    Kind::Failure);
    case LinkOutcome::Undecodable:
        return said(link.reason, Kind::Failure);
    case LinkOutcome::NoProgram:
        return said(
            QCoreApplication::translate("session::StatusText", "系统中没有能打开此链接的程序"),
            Kind::Failure);
    case LinkOutcome::Failed:
        if (!named) {
            //: %1 is the exit status of the desktop's opener (xdg-open).
            return said(QCoreApplication::translate("session::StatusText",
                                                    "打开失败（xdg-open 退出状态 %1）")
                            .arg(link.exitStatus),
                        Kind::Failure);
        }
        //: %1 is the program's name, %2 the exit status of the desktop's opener (xdg-open).
        return said(QCoreApplication::translate("session::StatusText",
                                                "%1 打开失败（xdg-open 退出状态 %2）")
                        .arg(link.program)
                        .arg(link.exitStatus),
                    Kind::Failure);
    case LinkOutcome::Declined:
        break;
    }
    return {};
}

} // namespace

StatusReport::StatusReport(const BrowsingSession &session, std::chrono::milliseconds second,
                           QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    m_ticks.setInterval(second);
    connect(&m_ticks, &QTimer::timeout, this, [this] {
        // Counts ticks, not measured time: the number is right in seconds only when the interval
        // given to the constructor is one second.
        ++m_secondsWaited;
        // The first tick is what makes a load slow. Testing for exactly 1 sends the signal once
        // per load, not at each later tick.
        if (m_secondsWaited == 1)
            Q_EMIT slowLoadChanged(true);
        update();
    });
    connect(&session, &BrowsingSession::statusChanged, this, &StatusReport::followLoad);
    connect(session.filter(), &RecordFilter::changed, this, &StatusReport::forgetUntilAction);
    // A row chosen is an action; the choice a new page clears is not.
    connect(&session, &BrowsingSession::currentRecordChanged, this, [this](int position) {
        // A negative position is a cleared choice: it takes away the link's message but keeps the
        // unsaved notice, which the user may not have read yet.
        m_link.reset();
        if (position >= 0)
            m_unsaved.reset();
        update();
    });
    // Set directly instead of through update(), as there is nothing earlier to differ from and no
    // listener yet.
    m_message = current();
}

void StatusReport::reportLink(const LinkReport &report)
{
    m_unsaved.reset();
    // Declined has no text of its own, so it also removes what an earlier link left behind.
    if (report.outcome == LinkOutcome::Declined)
        m_link.reset();
    else
        m_link = report;
    update();
}

void StatusReport::followLoad(const LoadStatus &status)
{
    const bool loading = status.state == LoadStatus::State::Loading;
    // A load that reports Loading again keeps its count: after 4 seconds the next tick says 5, not
    // 1.
    if (loading && !m_ticks.isActive()) {
        m_secondsWaited = 0;
        m_ticks.start();
    } else if (!loading) {
        m_ticks.stop();
        // Asked while the count still stands, because the next line sets it back to zero.
        const bool wasSlow = isSlowLoad();
        m_secondsWaited = 0;
        if (wasSlow)
            Q_EMIT slowLoadChanged(false);
    }
    m_link.reset();
    // A load the user asked for is an action; one the session makes on its own is not.
    if (loading && !m_session.isReconnectAttempt())
        m_unsaved.reset();
    update();
}

void StatusReport::reportUnsaved(const QString &path, const QString &reason)
{
    // Each path is told once in the life of this object, so a folder that stays unwritable does
    // not bring the notice back at every save.
    if (m_unsavedSaid.contains(path))
        return;
    m_unsavedSaid.append(path);
    //: %1 is a settings file's path, %2 the system's reason it could not be written.
    m_unsaved =
        StatusMessage{QCoreApplication::translate("session::StatusText", "设置无法保存到 %1：%2")
                          .arg(path, reason),
                      StatusMessage::Kind::Failure,
                      {}};
    update();
}

void StatusReport::forgetUntilAction()
{
    m_link.reset();
    m_unsaved.reset();
    update();
}

void StatusReport::update()
{
    StatusMessage now = current();
    // Many events leave the text as it was; listeners hear only of real changes.
    if (now == m_message)
        return;
    m_message = std::move(now);
    Q_EMIT messageChanged(m_message);
}

StatusMessage StatusReport::current() const
{
    using Kind = StatusMessage::Kind;
    if (m_link)
        return linkMessage(*m_link);
    const LoadStatus &status = m_session.status();
    // Has to come before the unsaved notice: a reconnect attempt is in state Loading, which
    // isFailure() does not count, so the notice would hide it.
    if (status.state == LoadStatus::State::Loading && m_session.isReconnectAttempt())
        return {QCoreApplication::translate("session::StatusText", "无法连接服务器，正在自动重试…"),
                Kind::Failure,
                {}};
    // A failed load outranks the notice, which is kept and returns once the load state is no
    // failure, unless an action has cleared it.
    if (m_unsaved && !isFailure(status))
        return *m_unsaved;
    const RecordFilter *filter = m_session.filter();
    // With 50 records on the page and 12 passing the filter, both numbers are shown in place of
    // the total. During a load or after a failure the filter says nothing.
    if (filter->isActive() && status.state == LoadStatus::State::Shown)
        return {
            filteredCountText(filter->recordCount(), filter->shownCount()), Kind::Information, {}};
    // Before the first tick the count is 0, and the plain loading sentence from statusText() is
    // used instead.
    if (status.state == LoadStatus::State::Loading && m_secondsWaited > 0)
        return {loadingText(m_secondsWaited), Kind::Information, {}};
    // The cast drops fractions: a limit of 2500 ms is reported as 2 seconds.
    const auto timeLimit =
        std::chrono::duration_cast<std::chrono::seconds>(m_session.transfer().timeout());
    return {
        statusText(status, timeLimit), isFailure(status) ? Kind::Failure : Kind::Information, {}};
}

} // namespace session
