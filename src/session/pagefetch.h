#pragma once

#include "session/pagecache.h"

#include "net/transfer.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace session {

// One GET of a catalogue page on its way, for the user or ahead of them. It asks
// conditionally when the cache holds a copy with a tag, so an unchanged page costs a 304.
// It reports once to the receiver set last; letting go of it aborts the transfer, whose
// answer is then never seen.
class PageFetch final
{
public:
    using Receiver = std::function<void(const net::Transfer::Result &)>;

    // The transfer job is a child of `owner`, so it cannot outlive the transfer's user.
    PageFetch(net::Transfer &transfer, PageCache &cache, QString address, QObject *owner);
    ~PageFetch();
    Q_DISABLE_COPY_MOVE(PageFetch)

    const QString &address() const { return m_address; }
    // Where the answer goes: `receive` is called on `context`'s thread, never after `context`
    // is gone. Replaces the receiver set before, so a fetch can change hands while it runs.
    void setReceiver(QObject *context, Receiver receive);

private:
    QString m_address;
    QPointer<net::TransferJob> m_job;
    QMetaObject::Connection m_connection;
};

// Takes what the service answered for `address` into the cache: a 304 confirms the copy, a
// complete answer replaces it. Only answers that are catalogue pages are given here.
void keepAnswer(PageCache &cache, const QString &address, const net::Transfer::Result &result);

} // namespace session
