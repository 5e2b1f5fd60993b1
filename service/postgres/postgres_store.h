#pragma once

#include "searching_store.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace service {

// A catalogue in a PostgreSQL database written by writePostgresCatalogue, read through a
// pool of connections, each with its own prepared statements. The pool opens connections as
// requests need them, up to `maxConnections`; further requests wait for one to come back.
//
// Every request is bounded by the time limit: the server stops a statement at it
// (statement_timeout), and the store stops waiting for the server shortly after, so that a
// server that is frozen or cut off costs a request the time limit, never more. A connection
// that broke or was given up is dropped; when a connection cannot be opened, the database is
// taken as unreachable: requests that would need a new connection fail at once, and one of
// them tries again after a pause that doubles from 250 ms up to 2 s, so the store rides out a
// server restart or outage with quick 503 answers and at most four connection attempts a
// second.
class PostgresStore final : public SearchingStore
{
public:
    static constexpr std::size_t maxConnections = 16;
    // How long the store waits for an answer beyond the time limit, for the server to report
    // its own cancellation first.
    static constexpr std::chrono::milliseconds answerGrace{50};
    static constexpr std::chrono::milliseconds firstRetry{250};
    static constexpr std::chrono::milliseconds longestRetry{2000};

    // `uri`: a libpq connection URI without a password. Throws StoreError when the database
    // cannot be reached (within the time limit, or 10 s if that is longer) or holds no
    // catalogue of the current format.
    explicit PostgresStore(std::string uri, StoreLimits limits = {});
    ~PostgresStore() override;
    PostgresStore(const PostgresStore &) = delete;
    PostgresStore &operator=(const PostgresStore &) = delete;

private:
    using Clock = std::chrono::steady_clock;
    struct Connection;
    class Lease;

    std::unique_ptr<Connection> openConnection(Clock::time_point deadline) const;
    std::unique_ptr<CatalogueReads> lease() const override;
    // Under m_poolMutex: a connection could not be opened.
    void markUnreachable(const std::string &reason) const;

    std::string m_uri;
    StoreLimits m_limits;
    mutable std::mutex m_poolMutex;
    mutable std::condition_variable m_returned;
    mutable std::vector<std::unique_ptr<Connection>> m_idle;
    mutable std::size_t m_open = 0;
    // Reachability, under m_poolMutex: since when no connection could be opened (empty while
    // one can), when the next attempt may be made, the pause before the one after, and
    // whether an attempt is under way.
    mutable std::string m_unreachableSince;
    mutable std::string m_unreachableReason;
    mutable Clock::time_point m_nextAttempt;
    mutable std::chrono::milliseconds m_retryPause{firstRetry};
    mutable bool m_attempting = false;
};

} // namespace service
