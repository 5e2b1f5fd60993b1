#pragma once

#include "catalogue_routes.h"
#include "http_front.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace service {

class CatalogueStore;
class StoreError;

struct ServerSettings
{
    // Records per page, >= 1.
    std::int64_t pageSize = 20;
    // Threads that run the searches; connections take none of them while they wait. One kind
    // of search (see searchKind) holds at most all but one of them, and so do the searches
    // for first pages together and those for later pages together, so that the other kinds,
    // and first pages beside any number of deep ones, always find a thread.
    std::size_t workers = 4;
    // How long a search may wait for a thread; past it, it is answered 503 without being run.
    // Goes by the front's clock (limits.now), as do the failure log's intervals.
    std::chrono::milliseconds queueTimeLimit{2000};
    // Seconds a client may show a catalogue answer without asking again (Cache-Control:
    // max-age); 0 makes clients ask every time, with the answer's tag.
    std::int64_t maxAge = 60;
    FrontLimits limits;
    // Receives one line per request, and about failures of the database one line per kind of
    // failure and minute, without the line end; called from several threads, at the same
    // time. Empty: no log.
    std::function<void(std::string_view)> log;
};

// The kinds of search the workers are shared out by: the whole catalogue newest first, a search
// of categories (category words, a scope or another order without words), and a search of
// words in titles or remarks, each for its first page and for the pages after it. 0 to
// searchKindCount - 1; even kinds are first pages, odd ones later pages.
inline constexpr int searchKindCount = 6;
int searchKind(const SearchQuery &query);

// The catalogue over HTTP: the script path answers catalogue requests, the demo pages are
// served at their paths, every other path is 404. `store` must outlive the server.
class CatalogueServer final
{
public:
    CatalogueServer(const CatalogueStore &store, ServerSettings settings);
    ~CatalogueServer();
    CatalogueServer(const CatalogueServer &) = delete;
    CatalogueServer &operator=(const CatalogueServer &) = delete;

    // Binds `host`:`port`; port 0 takes any free port.
    Bound bind(const std::string &host, int port);

    // Serves until stop(), on the calling thread plus the worker threads. Returns false when
    // serving could not start. Requests under way are finished before it returns.
    bool serve();

    // Makes serve() return; callable from any thread, also before serve() has begun.
    void stop();

private:
    class Workers;
    class FailureLog;

    void answer(const RequestHead &head, Reply reply);
    // The answer to a search that failed, logged by kind: a fault 500, the rest 503. Anything
    // thrown that is not a StoreError is answered 500 and closes the connection.
    Answer storeFailure(const StoreError &error) const;
    Answer unexpectedFailure(std::string_view what) const;

    const CatalogueStore &m_store;
    ServerSettings m_settings;
    std::unique_ptr<FailureLog> m_failures;
    std::unique_ptr<Workers> m_workers;
    HttpFront m_front;
};

} // namespace service
