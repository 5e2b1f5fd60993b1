#include "session/statusreport.h"

#include "session/browsingsession.h"
#include "session/recordfilter.h"
#include "session/statustext.h"

#include <QCoreApplication>

namespace session {

namespace {

bool isFailure(const LoadStatus &status)
{
    return status.state == LoadStatus::State::Failed || status.state == LoadStatus::State::Saved;
}

} // namespace

StatusReport::StatusReport(const BrowsingSession &session, std::chrono::milliseconds second,
                           QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    m_ticks.setInterval(second);
    connect(&m_ticks, &QTimer::timeout, this, [this] {
        ++m_secondsWaited;
        if (m_secondsWaited == 1)
            Q_EMIT slowLoadChanged(true);
        update();
    });
    connect(&session, &BrowsingSession::statusChanged, this, &StatusReport::followLoad);
    connect(session.filter(), &RecordFilter::changed, this, &StatusReport::forgetLink);
    connect(&session, &BrowsingSession::currentRecordChanged, this, &StatusReport::forgetLink);
    m_message = current();
}

void StatusReport::reportLink(LinkOutcome outcome)
{
    m_link = outcome == LinkOutcome::Declined ? LinkOutcome::Opened : outcome;
    update();
}

void StatusReport::followLoad(const LoadStatus &status)
{
    const bool loading = status.state == LoadStatus::State::Loading;
    if (loading && !m_ticks.isActive()) {
        m_secondsWaited = 0;
        m_ticks.start();
    } else if (!loading) {
        m_ticks.stop();
        const bool wasSlow = isSlowLoad();
        m_secondsWaited = 0;
        if (wasSlow)
            Q_EMIT slowLoadChanged(false);
    }
    m_link = LinkOutcome::Opened;
    update();
}

void StatusReport::forgetLink()
{
    m_link = LinkOutcome::Opened;
    update();
}

void StatusReport::update()
{
    StatusMessage now = current();
    if (now == m_message)
        return;
    m_message = std::move(now);
    Q_EMIT messageChanged(m_message);
}

StatusMessage StatusReport::current() const
{
    using Kind = StatusMessage::Kind;
    switch (m_link) {
    case LinkOutcome::Refused:
        return {QCoreApplication::translate(
                    "session::StatusText",
                    "此链接不会交给系统打开：本地文件、脚本和数据地址一律不打开"),
                Kind::Failure};
    case LinkOutcome::NoProgram:
        return {QCoreApplication::translate("session::StatusText", "系统中没有能打开此链接的程序"),
                Kind::Failure};
    case LinkOutcome::Opened:
    case LinkOutcome::Declined:
        break;
    }
    const LoadStatus &status = m_session.status();
    const RecordFilter *filter = m_session.filter();
    if (filter->isActive() && status.state == LoadStatus::State::Shown)
        return {filteredCountText(filter->recordCount(), filter->shownCount()), Kind::Information};
    if (status.state == LoadStatus::State::Loading && m_session.isReconnectAttempt())
        return {QCoreApplication::translate("session::StatusText", "无法连接服务器，正在自动重试…"),
                Kind::Failure};
    if (status.state == LoadStatus::State::Loading && m_secondsWaited > 0)
        return {loadingText(m_secondsWaited), Kind::Information};
    const auto timeLimit =
        std::chrono::duration_cast<std::chrono::seconds>(m_session.transfer().timeout());
    return {statusText(status, timeLimit), isFailure(status) ? Kind::Failure : Kind::Information};
}

} // namespace session
