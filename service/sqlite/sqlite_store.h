#pragma once

#include "searching_store.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace service {

// A catalogue in an SQLite file written by writeCatalogue, read through connections that
// never write. Each search borrows a connection with its own prepared statements; the pool
// grows to the number of requests served at once, which the server's workers bound. A
// progress handler stops the queries of a request that go past the time limit.
class SqliteStore final : public SearchingStore
{
public:
    // Throws StoreError when the file cannot be opened, is not a catalogue of the current
    // format or is damaged (sqlite::damage: the whole file is read once).
    explicit SqliteStore(const std::string &path, StoreLimits limits = {});
    ~SqliteStore() override;
    SqliteStore(const SqliteStore &) = delete;
    SqliteStore &operator=(const SqliteStore &) = delete;

private:
    struct Connection;
    class Lease;

    // Under m_idleMutex.
    // `serving`: opened for a request after the service has started, when an empty file is one
    // being copied over the catalogue rather than a file to refuse.
    std::unique_ptr<Connection> openConnection(bool serving) const;
    // Notices, at most once per check interval, that the file at the path was replaced (a
    // new catalogue renamed into place): connections to the old file are then given up as
    // they come back, and new ones read the new file.
    void followReplacedFile() const;
    // Cuts the write-ahead log back once it has grown past sqlite::logSizeLimit and no reader
    // reads frames of it any more (an import whose writer could not cut it, with requests
    // reading the catalogue before it at its commit); tried at every check interval.
    void shrinkLongLog() const;
    std::unique_ptr<CatalogueReads> lease() const override;

    std::string m_path;
    StoreLimits m_limits;
    mutable std::mutex m_idleMutex;
    mutable std::vector<std::unique_ptr<Connection>> m_idle;
    // Which file the connections read, and when that was last checked; under m_idleMutex.
    mutable std::uint64_t m_fileIdentity = 0;
    mutable std::uint64_t m_generation = 0;
    // Connections lent out, to the current file and to files that stood at the path before;
    // under m_idleMutex. No connection to a new file opens while any to an old one is open.
    mutable std::size_t m_inUse = 0;
    mutable std::size_t m_staleInUse = 0;
    mutable std::condition_variable m_staleClosed;
    // Lets go of a replaced file also while no request comes, so that soon after a rename
    // nothing in the service holds the old file, its -wal and its -shm open.
    std::thread m_watcher;
    std::mutex m_watchMutex;
    std::condition_variable m_watchWake;
    bool m_stopping = false;
    mutable CatalogueSnapshot::Clock::time_point m_fileCheckedAt;
};

} // namespace service
