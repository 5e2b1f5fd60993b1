#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace service {

class CatalogueStore;

// The path of the catalogue script.
inline constexpr std::string_view scriptPath = "/qelvo/admin_upload.php";

struct ServerSettings
{
    // Records per page, >= 1.
    std::int64_t pageSize = 20;
    // Connections served at once. httplib gives each open connection a worker for as long as
    // it stays open, so further connections wait: a large pool, and connections that close
    // after `requestsPerConnection` requests, keep that wait short under load.
    std::size_t workers = 128;
    std::size_t requestsPerConnection = 100;
    // Receives one line per request, without the line end; called from worker threads, at
    // the same time from several. Empty: no log.
    std::function<void(std::string_view)> log;
};

// HTTP front of a catalogue: the script path answers catalogue requests, the demo pages are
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
    void answerCatalogue(const httplib::Request &request, httplib::Response &response) const;

    const CatalogueStore &m_store;
    ServerSettings m_settings;
    std::unique_ptr<httplib::Server> m_server;
    // The listening socket, as httplib created it; -1 before bind().
    int m_listenSocket = -1;
    std::atomic<bool> m_serving = false;
    std::atomic<bool> m_stopRequested = false;
};

} // namespace service
