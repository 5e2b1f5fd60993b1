#include "catalogue_server.h"

#include "body.h"
#include "catalogue_store.h"
#include "demo_pages.h"
#include "query.h"
#include "store_error.h"
#include "text.h"

#include <httplib.h>

#include <sys/socket.h>

#include <array>
#include <chrono>
#include <ctime>
#include <thread>

namespace service {

namespace {

constexpr const char *plainText = "text/plain; charset=utf-8";
constexpr const char *html = "text/html; charset=utf-8";

std::string_view rawQueryOf(const std::string &target)
{
    const std::size_t question = target.find('?');
    if (question == std::string::npos)
        return {};
    std::string_view query(target);
    query.remove_prefix(question + 1);
    // A fragment is never part of the query.
    return query.substr(0, query.find('#'));
}

std::string utcNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()
        % 1000;
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::array<char, 40> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text.data() + length, text.size() - length, ".%03dZ", static_cast<int>(millis));
    return text.data();
}

std::string logLine(const httplib::Request &request, const httplib::Response &response)
{
    return utcNow() + " " + request.remote_addr + " " + printableForLog(request.method) + " "
           + printableForLog(request.target) + " " + std::to_string(response.status) + " "
           + std::to_string(response.body.size());
}

} // namespace

CatalogueServer::CatalogueServer(const CatalogueStore &store, ServerSettings settings)
    : m_store(store)
    , m_settings(std::move(settings))
    , m_server(std::make_unique<httplib::Server>())
{
    const std::size_t workers = m_settings.workers;
    // httplib takes ownership of the queue it is given.
    m_server->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // An idle keep-alive connection gives its worker back soon and does not delay a stop.
    m_server->set_keep_alive_max_count(m_settings.requestsPerConnection);
    m_server->set_keep_alive_timeout(2);
    m_server->set_payload_max_length(64 * 1024);
    // Headers and body go out in separate writes; without this each answer waits for the
    // peer's delayed acknowledgement (about 40 ms).
    m_server->set_tcp_nodelay(true);
    // httplib's own choice, SO_REUSEPORT, would let a second service bind the same port and
    // silently take half of the requests; SO_REUSEADDR only allows a quick restart.
    m_server->set_socket_options([this](int socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        m_listenSocket = socket;
    });

    m_server->set_pre_routing_handler([this](const httplib::Request &request,
                                             httplib::Response &response) {
        const bool readOnly = request.method == "GET" || request.method == "HEAD";
        const bool catalogue = request.path == scriptPath;
        const DemoPage *page = nullptr;
        for (const DemoPage &candidate : demoPages()) {
            if (request.path == candidate.path)
                page = &candidate;
        }

        if (!catalogue && !page) {
            response.status = 404;
            response.set_content("not found\n", plainText);
        } else if (!readOnly) {
            response.status = 405;
            response.set_header("Allow", "GET, HEAD");
            response.set_content("only GET is served here\n", plainText);
        } else if (page) {
            response.status = 200;
            response.set_content(std::string(page->html), html);
        } else {
            answerCatalogue(request, response);
        }
        if (!readOnly) {
            // A request body was not read; the connection cannot carry another request.
            response.set_header("Connection", "close");
        }
        return httplib::Server::HandlerResponse::Handled;
    });

    if (m_settings.log) {
        m_server->set_logger([this](const httplib::Request &request,
                                    const httplib::Response &response) {
            m_settings.log(logLine(request, response));
        });
    }
}

CatalogueServer::~CatalogueServer() = default;

void CatalogueServer::answerCatalogue(const httplib::Request &request,
                                      httplib::Response &response) const
{
    const QueryParse parse = parseQuery(rawQueryOf(request.target));
    if (!parse.ok()) {
        response.status = 400;
        response.set_content("bad request: " + parse.error + "\n", plainText);
        return;
    }
    try {
        const ResultPage page = m_store.search(parse.query, m_settings.pageSize);
        response.status = 200;
        response.set_content(responseBody(page.records, page.total, page.pageCount), plainText);
    } catch (const StoreError &error) {
        response.status = 503;
        response.set_content("catalogue unavailable\n", plainText);
        if (m_settings.log)
            m_settings.log(std::string("catalogue error: ") + error.what());
    }
}

int CatalogueServer::bind(const std::string &host, int port)
{
    const int bound = port == 0 ? m_server->bind_to_any_port(host)
                                : (m_server->bind_to_port(host, port) ? port : -1);
    // httplib listens with a backlog of 5: under load, connection attempts beyond it are
    // dropped and retried by the client a second later. Listening again widens the queue.
    if (bound > 0 && m_listenSocket >= 0)
        ::listen(m_listenSocket, SOMAXCONN);
    return bound;
}

bool CatalogueServer::serve()
{
    m_serving = true;
    const bool served = m_stopRequested || m_server->listen_after_bind();
    m_serving = false;
    return served;
}

void CatalogueServer::stop()
{
    m_stopRequested = true;
    // httplib ignores a stop until it is listening: when serve() has passed its check of
    // m_stopRequested, wait for the listening to begin (or to fail) and stop it then.
    while (m_serving && !m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_server->stop();
}

} // namespace service
