#include "catalogue_server.h"

#include "catalogue_store.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>

namespace service {

CatalogueServer::CatalogueServer(const CatalogueStore &store, ServerSettings settings)
    : m_store(store)
    , m_settings(std::move(settings))
    , m_workers(
          std::make_unique<boost::asio::thread_pool>(std::max<std::size_t>(1, m_settings.workers)))
    , m_front(
          m_settings.limits,
          [this](const RequestHead &head, Reply reply) { answer(head, std::move(reply)); },
          m_settings.log)
{
}

CatalogueServer::~CatalogueServer()
{
    m_workers->join();
}

void CatalogueServer::answer(const RequestHead &head, Reply reply)
{
    Route route = routeRequest(head.method, head.target);
    if (!route.search) {
        reply(std::move(route.answer));
        return;
    }
    // The search may take a while; the front's thread goes on serving other connections.
    boost::asio::post(
        *m_workers, [this, query = std::move(*route.search), ifNoneMatch = head.ifNoneMatch,
                     reply = std::move(reply)] {
            try {
                reply(searchAnswer(m_store.search(query, m_settings.pageSize), m_settings.maxAge,
                                   ifNoneMatch));
            } catch (const std::exception &error) {
                // A StoreError above all; anything else must not end a worker thread either.
                reply(Answer{503, "text/plain; charset=utf-8", "catalogue unavailable\n", {}});
                if (m_settings.log)
                    m_settings.log(std::string("catalogue error: ") + error.what());
            }
        });
}

int CatalogueServer::bind(const std::string &host, int port)
{
    return m_front.bind(host, port);
}

bool CatalogueServer::serve()
{
    return m_front.serve();
}

void CatalogueServer::stop()
{
    m_front.stop();
}

} // namespace service
