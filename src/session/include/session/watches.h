#pragma once

#include "session/watchlist.h"

#include "catalogue/requests.h"
#include "net/transfer.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace session {

// The user's watches and their checks: the one owner of the list, which it keeps in the
// settings folder after every change and counts anew at start() and then every interval.
//
// A check asks one watch at a time whether its count changed since its last answer (a
// conditional request: a 304 without a body when nothing was added), never while the user's
// own load waits: a check under way then is stopped and asked again after it. When the service
// cannot be reached the round ends there, and every watch not yet checked keeps its count and
// says since when it could not be checked.
class Watches final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Watches)

public:
    using Clock = std::function<QDateTime()>;

    // `folder`: the settings folder, where the list is read from now and kept. `interval`:
    // between the starts of two rounds of checks. `now`: the time a failure is dated by.
    Watches(catalogue::Endpoint endpoint, net::Transfer &transfer, QString folder,
            std::chrono::milliseconds interval, Clock now, QObject *parent = nullptr);
    ~Watches() override;

    const WatchList &list() const { return m_list; }

    // Watches `listing` (its text, field, scope and order) under `name`: what is added after
    // `seenUpTo` (the catalogue's last id as the answer the user saw the listing in told it)
    // is new, counted at once. Without `seenUpTo` (a service that does not tell it) the count
    // starts from the last id of the watch's first answer. False when the list is full or
    // watches that listing already.
    bool add(const Listing &listing, const QString &name,
             std::optional<qint64> seenUpTo = std::nullopt);
    void remove(qsizetype index);
    void rename(qsizetype index, const QString &name);
    // The user opens watch `index`. Returns the id above which the records of its listing are
    // new to the user; from now on they are seen, and the watch is checked again soon.
    qint64 open(qsizetype index);

    // A round now, then one every interval.
    void start();
    // While the user's own load waits, no check is asked.
    void setUserLoadWaiting(bool waiting);

Q_SIGNALS:
    // A watch was added, removed or renamed, or its count or reachability changed.
    void watchesChanged();
    // The records new in all watches together, once per change: at the end of a round, or
    // when the user changed the list.
    void totalNewChanged(qint64 total);
    // Every watch asked for has been checked (or could not be): the counts stand until the
    // next round.
    void roundFinished();
    // The list could not be kept at `path`, for the system's `reason`: once, at the first
    // failure, however often it fails after it.
    void saveFailed(const QString &path, const QString &reason);

private:
    void checkAll();
    void checkNext();
    void finishCheck(const Watch &asked, const net::Transfer::Result &result);
    void stopCheck();
    void changed();
    void settleTotal();

    const catalogue::Endpoint m_endpoint;
    net::Transfer &m_transfer;
    const QString m_folder;
    const Clock m_now;
    WatchList m_list;
    qint64 m_totalNew = 0;
    QTimer m_timer;
    bool m_userLoadWaiting = false;
    bool m_saveFailureSaid = false;
    // The watches left to check in this round, as they were when it began (found again by
    // their listing, so that watches added or removed meanwhile do no harm).
    QList<Watch> m_round;
    QPointer<net::TransferJob> m_check;
};

} // namespace session
