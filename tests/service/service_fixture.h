#pragma once

#include "catalogue_server.h"
#include "catalogue_store.h"
#include "record.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace servicetest {

// A catalogue service on a free loopback port, serving `records` from a database file of its
// own, for as long as the object lives.
class RunningService final
{
public:
    explicit RunningService(const std::vector<service::CatalogueRecord> &records,
                            std::int64_t pageSize = 20);
    // Serves the catalogue already at `database` (an SQLite path or a PostgreSQL URI).
    explicit RunningService(const std::string &database, std::int64_t pageSize = 20);
    ~RunningService();
    RunningService(const RunningService &) = delete;
    RunningService &operator=(const RunningService &) = delete;

    // False when the service could not be set up; the reason is in error().
    bool isReady() const { return m_port > 0; }
    const std::string &error() const { return m_error; }
    int port() const { return m_port; }
    const service::CatalogueStore *store() const { return m_store.get(); }

private:
    void start(const std::string &database, std::int64_t pageSize);

    QTemporaryDir m_directory;
    std::unique_ptr<service::CatalogueStore> m_store;
    std::unique_ptr<service::CatalogueServer> m_server;
    std::thread m_serving;
    int m_port = -1;
    std::string m_error;
};

struct Reply
{
    int status = 0; // 0 when there was no HTTP answer at all
    std::string contentType;
    std::string body;
};

// One GET of `target` (path and query, sent exactly as given) on a fresh connection.
Reply get(int port, const std::string &target);

// A body as the client reads it: records at U+0001 (the piece after the last one is not a
// record, empty pieces are skipped), fields at U+0002, the trailer between the first marker
// and the next one, split at "?".
struct Body
{
    std::vector<std::vector<std::string>> records;
    std::string total;
    std::string pageCount;
    bool hasTrailer = false;
};
Body readBody(std::string_view body);

// Every byte outside A-Z a-z 0-9 - . _ ~ written as %HH.
std::string percentEncode(std::string_view text);

// The target of a catalogue request with the given raw query.
std::string catalogueTarget(std::string_view rawQuery);

// The Unix socket folder of the tests' PostgreSQL server (postgres_server.sh), from the
// environment variable QELVO_TEST_POSTGRES_HOST that CTest sets; empty when there is none.
std::string testPostgresHost();

// A new, empty database `name` on the tests' PostgreSQL server (an older one of that name is
// dropped first); returns its connection URI, or empty with the reason in `error`.
std::string freshPostgresDatabase(const std::string &name, std::string &error);

} // namespace servicetest
