#pragma once

#include "catalogue_snapshot.h"
#include "catalogue_store.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace service {

// A catalogue in a PostgreSQL database written by writePostgresCatalogue, read through a
// pool of connections, each with its own prepared statements. The pool opens connections as
// requests need them, up to `maxConnections`; further requests wait for one to come back.
// A connection that broke is dropped and replaced by the next request, so the store rides
// out a server restart with 503 answers meanwhile.
class PostgresStore final : public CatalogueStore
{
public:
    static constexpr std::size_t maxConnections = 16;

    // `uri`: a libpq connection URI without a password. Throws StoreError when the database
    // cannot be reached or holds no catalogue of the current format.
    explicit PostgresStore(std::string uri);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore &) = delete;
    PostgresStore &operator=(const PostgresStore &) = delete;

    ResultPage search(const SearchQuery &query, std::int64_t pageSize) const override;
    std::int64_t recordCount() const override;

private:
    struct Connection;
    class Lease;

    std::unique_ptr<Connection> openConnection() const;
    std::shared_ptr<const CatalogueView> view(Connection &connection) const;

    std::string m_uri;
    mutable CatalogueSnapshot m_snapshot;
    mutable std::mutex m_poolMutex;
    mutable std::condition_variable m_returned;
    mutable std::vector<std::unique_ptr<Connection>> m_idle;
    mutable std::size_t m_open = 0;
};

} // namespace service
