#pragma once

#include "pagefetch.h"

#include <QStringList>

#include <memory>

namespace catalogue {
struct ResultPage;
}

namespace session {

// Fetches pages the user is likely to ask for next into the cache, one at a time, silently:
// a failure only means there is no copy. Its owner says what to fetch and stops it; it never
// starts anything by itself beyond the plan it was given.
class Prefetcher final
{
public:
    Prefetcher(net::Transfer &transfer, PageCache &cache, QObject *owner);
    ~Prefetcher();
    Q_DISABLE_COPY_MOVE(Prefetcher)

    // Fetches `addresses` in order, each once, replacing what was planned before. A fetch
    // already running for one of them goes on; any other is dropped.
    void plan(QStringList addresses);
    // Drops the running fetch and the plan.
    void clear();
    // Hands over the running fetch of `address`, if there is one, so that the page is not
    // asked for twice; the rest of the plan is dropped either way.
    std::unique_ptr<PageFetch> take(const QString &address);

    bool isRunning() const { return m_running != nullptr; }

private:
    void startNext();
    void finish(const net::Transfer::Result &result);

    net::Transfer &m_transfer;
    PageCache &m_cache;
    QObject *m_owner;
    std::unique_ptr<PageFetch> m_running;
    QStringList m_planned;
};

} // namespace session
