/*
 * Works through a plan of addresses with one fetch at a time, each finished fetch starting the
 * next. m_running is the only slot: while it is filled, nothing else starts.
 */
#include "prefetcher.h"

#include "catalogue/resultpage.h"

namespace session {

Prefetcher::Prefetcher(net::Transfer &transfer, PageCache &cache, QObject *owner)
    : m_transfer(transfer)
    , m_cache(cache)
    , m_owner(owner)
{
}

Prefetcher::~Prefetcher() = default;

void Prefetcher::plan(QStringList addresses)
{
    if (m_running) {
        // removeOne() both tells whether the running page is still wanted and takes it off the
        // plan, so it is not fetched a second time.
        if (addresses.removeOne(m_running->address()) == false)
            m_running.reset();
    }
    m_planned = std::move(addresses);
    startNext();
}

void Prefetcher::clear()
{
    m_running.reset();
    m_planned.clear();
}

std::unique_ptr<PageFetch> Prefetcher::take(const QString &address)
{
    std::unique_ptr<PageFetch> taken;
    // Moved out before clear(), which would otherwise abort it. Its receiver is still finish(), so
    // the taker must set its own.
    if (m_running && m_running->address() == address)
        taken = std::move(m_running);
    clear();
    return taken;
}

void Prefetcher::startNext()
{
    if (m_running || m_planned.isEmpty())
        return;
    m_running = std::make_unique<PageFetch>(m_transfer, m_cache, m_planned.takeFirst(), m_owner);
    m_running->setReceiver(m_owner,
                           [this](const net::Transfer::Result &result) { finish(result); });
}

void Prefetcher::finish(const net::Transfer::Result &result)
{
    // Emptied first, or startNext() would find the slot taken.
    const std::unique_ptr<PageFetch> finished = std::move(m_running);
    // Only a catalogue page is worth keeping; anything else is no copy at all.
    if (result.outcome == net::Transfer::Outcome::NotModified ||
        (result.outcome == net::Transfer::Outcome::Ok && catalogue::readResultPage(result.body)))
        keepAnswer(m_cache, finished->address(), result);
    startNext();
}

} // namespace session
