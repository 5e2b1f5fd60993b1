#pragma once

#include "catalogue_routes.h"
#include "http_front.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace boost::asio {
class thread_pool;
} // namespace boost::asio

namespace service {

class CatalogueStore;

struct ServerSettings
{
    // Records per page, >= 1.
    std::int64_t pageSize = 20;
    // Threads that run the searches; connections take none of them while they wait.
    std::size_t workers = 4;
    // Seconds a client may show a catalogue answer without asking again (Cache-Control:
    // max-age); 0 makes clients ask every time, with the answer's tag.
    std::int64_t maxAge = 60;
    FrontLimits limits;
    // Receives one line per request and one per database failure, without the line end;
    // called from several threads, at the same time. Empty: no log.
    std::function<void(std::string_view)> log;
};

// The catalogue over HTTP: the script path answers catalogue requests, the demo pages are
// served at their paths, every other path is 404. `store` must outlive the server.
class CatalogueServer final
{
public:
    CatalogueServer(const CatalogueStore &store, ServerSettings settings);
    ~CatalogueServer();
    CatalogueServer(const CatalogueServer &) = delete;
    CatalogueServer &operator=(const CatalogueServer &) = delete;

    // Binds `host`:`port`; port 0 takes any free port. Returns the bound port, or -1.
    int bind(const std::string &host, int port);

    // Serves until stop(), on the calling thread plus the worker threads. Returns false when
    // serving could not start. Requests under way are finished before it returns.
    bool serve();

    // Makes serve() return; callable from any thread, also before serve() has begun.
    void stop();

private:
    void answer(const RequestHead &head, Reply reply);

    const CatalogueStore &m_store;
    ServerSettings m_settings;
    std::unique_ptr<boost::asio::thread_pool> m_workers;
    HttpFront m_front;
};

} // namespace service
