#include "session/watches.h"

#include "session/watchcheck.h"

#include "net/transfer.h"

#include <QUrl>

#include <algorithm>

namespace session {

Watches::Watches(catalogue::Endpoint endpoint, net::Transfer &transfer, QString folder,
                 std::chrono::milliseconds interval, Clock now, QObject *parent)
    : QObject(parent)
    , m_endpoint(std::move(endpoint))
    , m_transfer(transfer)
    , m_folder(std::move(folder))
    , m_now(std::move(now))
    , m_list(loadWatchList(m_folder))
    , m_totalNew(m_list.totalNew())
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &Watches::checkAll);
}

Watches::~Watches()
{
    stopCheck();
}

bool Watches::add(const Listing &listing, const QString &name, std::optional<qint64> seenUpTo)
{
    Watch watch;
    watch.name = name;
    watch.listing = listing;
    if (seenUpTo) {
        watch.seenId = *seenUpTo;
        watch.lastId = *seenUpTo;
    }
    if (!m_list.add(watch))
        return false;
    changed();
    // Its first answer counts what came after the page the user saw, or says from which id on
    // records are new.
    m_round.append(watch);
    checkNext();
    return true;
}

void Watches::remove(qsizetype index)
{
    if (index < 0 || index >= m_list.watches().size())
        return;
    m_list.remove(index);
    changed();
}

void Watches::rename(qsizetype index, const QString &name)
{
    const WatchList before = m_list;
    m_list.rename(index, name);
    if (m_list.watches() != before.watches())
        changed();
}

qint64 Watches::open(qsizetype index)
{
    if (index < 0 || index >= m_list.watches().size())
        return 0;
    Watch &watch = m_list[index];
    const qint64 newAbove = watch.seenId;
    markWatchSeen(watch);
    changed();
    // Records added since the last check are above the last id it was told; a check now
    // counts them, once the user's load has come.
    m_round.append(watch);
    checkNext();
    return newAbove;
}

void Watches::start()
{
    checkAll();
    m_timer.start();
}

void Watches::setUserLoadWaiting(bool waiting)
{
    m_userLoadWaiting = waiting;
    if (waiting)
        stopCheck();
    else
        checkNext();
}

void Watches::checkAll()
{
    // A round still under way goes on, with the watches it has not got yet.
    for (const Watch &watch : m_list.watches()) {
        const bool queued = std::any_of(m_round.begin(), m_round.end(), [&watch](const Watch &w) {
            return w.listing == watch.listing;
        });
        if (!queued)
            m_round.append(watch);
    }
    checkNext();
}

void Watches::checkNext()
{
    if (m_userLoadWaiting || m_check)
        return;
    while (!m_round.isEmpty() && m_list.indexOf(m_round.front().listing) < 0)
        m_round.removeFirst();
    if (m_round.isEmpty())
        return;
    // As it stands now: it may have been opened since the round began.
    const Watch asked = m_list.watches().at(m_list.indexOf(m_round.front().listing));
    const QUrl address(watchCountAddress(m_endpoint, asked));
    m_check = asked.entityTag.isEmpty()
                  ? m_transfer.OpenURL(address, this)
                  : m_transfer.OpenURLIfChanged(address, asked.entityTag, this);
    connect(m_check, &net::TransferJob::finished, this,
            [this, asked](const net::Transfer::Result &result) { finishCheck(asked, result); });
}

void Watches::finishCheck(const Watch &asked, const net::Transfer::Result &result)
{
    m_check.clear();
    if (!m_round.isEmpty())
        m_round.removeFirst();
    const bool unreachable = result.outcome == net::Transfer::Outcome::ConnectionFailed ||
                             result.outcome == net::Transfer::Outcome::TimedOut;
    const QDateTime now = m_now();
    bool anyChanged = false;
    const qsizetype index = m_list.indexOf(asked.listing);
    // An answer about an id the user has since moved past counts nothing of now.
    if (index >= 0 && m_list.watches().at(index).seenId == asked.seenId)
        anyChanged = applyWatchCheck(m_list[index], result, now);
    if (unreachable) {
        // The others are behind the same service: asking each would only wait as long again.
        for (const Watch &left : std::as_const(m_round)) {
            if (const qsizetype other = m_list.indexOf(left.listing); other >= 0)
                anyChanged = applyWatchCheck(m_list[other], result, now) || anyChanged;
        }
        m_round.clear();
    }
    if (anyChanged)
        changed();
    checkNext();
    if (m_round.isEmpty()) {
        settleTotal();
        Q_EMIT roundFinished();
    }
}

void Watches::stopCheck()
{
    if (m_check) {
        m_check->abort();
        m_check.clear();
    }
}

void Watches::changed()
{
    const QString failure = saveWatchList(m_folder, m_list);
    if (!failure.isEmpty() && !m_saveFailureSaid) {
        m_saveFailureSaid = true;
        Q_EMIT saveFailed(watchListPath(m_folder), failure);
    }
    Q_EMIT watchesChanged();
    // A round's counts are told once, when it has ended.
    if (m_round.isEmpty())
        settleTotal();
}

void Watches::settleTotal()
{
    if (const qint64 total = m_list.totalNew(); total != m_totalNew) {
        m_totalNew = total;
        Q_EMIT totalNewChanged(total);
    }
}

} // namespace session
