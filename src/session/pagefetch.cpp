/*
 * Sends one page request and routes its answer to whoever holds the fetch at that moment.
 * keepAnswer() is separate, so the holder can check an answer before it enters the cache.
 */
#include "pagefetch.h"

#include "session/watchcheck.h"

namespace session {

PageFetch::PageFetch(net::Transfer &transfer, PageCache &cache, QString address, QObject *owner)
    : m_address(std::move(address))
{
    // The copy is used only within this constructor, as later cache changes may remove it. A copy
    // without a tag leads to a plain request.
    const PageCache::Entry *copy = cache.find(m_address);
    m_job = copy && !copy->entityTag.isEmpty()
                ? transfer.OpenURLIfChanged(QUrl(m_address), copy->entityTag, owner)
                : transfer.OpenURL(QUrl(m_address), owner);
}

PageFetch::~PageFetch()
{
    if (m_job)
        m_job->abort();
}

void PageFetch::setReceiver(QObject *context, Receiver receive)
{
    QObject::disconnect(m_connection);
    // Once the job is gone nothing is connected, and the receiver is not called.
    if (m_job)
        m_connection =
            QObject::connect(m_job, &net::TransferJob::finished, context, std::move(receive));
}

void keepAnswer(PageCache &cache, const QString &address, const net::Transfer::Result &result)
{
    const Freshness freshness = freshnessOf(result.header("Cache-Control"), result.header("Age"));
    const PageCache::Clock::time_point now = PageCache::Clock::now();
    const QDateTime receivedAt = QDateTime::currentDateTime();
    const QByteArray entityTag = result.header("ETag");
    // Any outcome but these two leaves the cache as it was.
    if (result.outcome == net::Transfer::Outcome::NotModified)
        cache.confirm(address, entityTag, freshness, now, receivedAt, lastIdOf(result));
    else if (result.outcome == net::Transfer::Outcome::Ok)
        cache.store(address, result.body, entityTag, freshness, now, receivedAt, lastIdOf(result));
}

} // namespace session
