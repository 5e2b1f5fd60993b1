#include "catalogue_server.h"

#include "catalogue_store.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace service {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view plainText = "text/plain; charset=utf-8";
// A kind of failure is logged once, then counted, and logged again with the count at most
// this often while it goes on.
constexpr std::chrono::seconds failureLogInterval{60};

std::string utcClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text.data();
}

} // namespace

int searchKind(const SearchQuery &query)
{
    // Words in titles or remarks are looked for in the database; the categories in memory.
    const bool plain =
        query.text.empty() && query.scope.empty() && query.order == ResultOrder::Newest;
    const int field = plain                                  ? 0
                      : query.field == SearchField::Category ? 1
                      : query.text.empty()                   ? 1
                                                             : 2;
    return field * 2 + (query.page > 1 ? 1 : 0);
}

// What the log says of failing searches: a kind of failure once, then how many more came,
// at most once a minute; an unreachable database once when it goes and once when it is back.
class CatalogueServer::FailureLog final
{
public:
    enum class Kind { Fault, Retryable, TimeLimit, Busy, Unreachable };

    FailureLog(std::function<void(std::string_view)> log, std::function<Clock::time_point()> now)
        : m_log(std::move(log))
        , m_now(std::move(now))
    {
    }

    void failed(Kind kind, const std::string &message)
    {
        const std::lock_guard lock(m_mutex);
        if (kind == Kind::Unreachable) {
            ++m_whileUnreachable;
            if (!m_unreachable.exchange(true)) {
                m_unreachableAt = m_now();
                m_whileUnreachable = 1;
                write("catalogue database unreachable since " + utcClock() + ": " + message);
            }
            return;
        }
        Entry &entry = m_entries[static_cast<std::size_t>(kind)];
        const Clock::time_point now = m_now();
        if (entry.logged && now - entry.loggedAt < failureLogInterval) {
            ++entry.unlogged;
            return;
        }
        std::string line = message;
        if (entry.unlogged > 0) {
            line += " (and " + std::to_string(entry.unlogged) + " more like it since " +
                    entry.loggedClock + ")";
        }
        entry.logged = true;
        entry.loggedAt = now;
        entry.loggedClock = utcClock();
        entry.unlogged = 0;
        write(line);
    }

    void succeeded()
    {
        if (!m_unreachable.load(std::memory_order_relaxed))
            return;
        const std::lock_guard lock(m_mutex);
        if (!m_unreachable.exchange(false))
            return;
        const auto seconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(m_now() - m_unreachableAt)
                .count() /
            1000.0;
        std::array<char, 32> duration{};
        std::snprintf(duration.data(), duration.size(), "%.1f", seconds);
        write("catalogue database reachable again after " + std::string(duration.data()) + " s; " +
              std::to_string(m_whileUnreachable) + " requests failed meanwhile");
    }

private:
    struct Entry
    {
        bool logged = false;
        Clock::time_point loggedAt;
        std::string loggedClock;
        std::uint64_t unlogged = 0;
    };

    void write(const std::string &line)
    {
        if (m_log)
            m_log(utcClock() + " " + line);
    }

    const std::function<void(std::string_view)> m_log;
    const std::function<Clock::time_point()> m_now;
    std::mutex m_mutex;
    std::array<Entry, 5> m_entries;
    std::atomic<bool> m_unreachable{false};
    Clock::time_point m_unreachableAt;
    std::uint64_t m_whileUnreachable = 0;
};

// The threads that run searches, shared out by kind: a search waits while its kind, or the
// searches for the same class of pages (first pages, later pages), hold all the threads they
// may, and other searches go first.
class CatalogueServer::Workers final
{
public:
    struct Task
    {
        int kind = 0;
        Clock::time_point queued;
        std::function<void(bool late)> run;
    };

    Workers(std::size_t count, std::chrono::milliseconds queueLimit,
            std::function<Clock::time_point()> now)
        : m_share(count > 1 ? count - 1 : 1)
        , m_queueLimit(queueLimit)
        , m_now(std::move(now))
    {
        for (std::size_t i = 0; i < std::max<std::size_t>(1, count); ++i)
            m_threads.emplace_back([this] { work(); });
    }

    ~Workers() { join(); }

    void post(Task task)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(task));
        }
        m_changed.notify_one();
    }

    // Runs what is queued, then ends the threads.
    void join()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        for (std::thread &thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    // Under m_mutex: the first queued task whose kind, and whose class of pages (first or
    // later), may take another thread.
    std::deque<Task>::iterator next()
    {
        return std::find_if(m_queue.begin(), m_queue.end(), [this](const Task &task) {
            return m_running[static_cast<std::size_t>(task.kind)] < m_share &&
                   m_runningPages[pageClass(task.kind)] < m_share;
        });
    }

    static std::size_t pageClass(int kind) { return static_cast<std::size_t>(kind % 2); }

    void work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] {
                return (m_stopping && m_queue.empty()) || next() != m_queue.end();
            });
            const auto found = next();
            if (found == m_queue.end())
                return;
            Task task = std::move(*found);
            m_queue.erase(found);
            ++m_running[static_cast<std::size_t>(task.kind)];
            ++m_runningPages[pageClass(task.kind)];
            lock.unlock();
            task.run(m_now() - task.queued > m_queueLimit);
            lock.lock();
            --m_running[static_cast<std::size_t>(task.kind)];
            --m_runningPages[pageClass(task.kind)];
            // The freed place is one in a kind and one in a class of pages, so at most one
            // held-back task can run now, and this thread takes it itself: waking the idle
            // ones to look would cost every request a broadcast. Only the last task of a
            // stop lets the others end.
            if (m_stopping && m_queue.empty())
                m_changed.notify_all();
        }
    }

    const std::size_t m_share;
    const std::chrono::milliseconds m_queueLimit;
    const std::function<Clock::time_point()> m_now;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task> m_queue;
    std::array<std::size_t, searchKindCount> m_running{};
    std::array<std::size_t, 2> m_runningPages{};
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

CatalogueServer::CatalogueServer(const CatalogueStore &store, ServerSettings settings)
    : m_store(store)
    , m_settings(std::move(settings))
    , m_failures(std::make_unique<FailureLog>(m_settings.log, m_settings.limits.now))
    , m_workers(std::make_unique<Workers>(m_settings.workers, m_settings.queueTimeLimit,
                                          m_settings.limits.now))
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
    // An answer remembered for the current version is sent at once, from the front's thread:
    // the start page and the menus' first pages, and the 304s that confirm them, cost no more
    // than an answer that needs no catalogue.
    const std::int64_t pageSize = route.search->pageSize.value_or(m_settings.pageSize);
    if (route.categories) {
        if (const auto remembered = m_store.rememberedCategories(*route.search)) {
            reply(categoriesAnswer(*remembered, m_settings.maxAge, head.ifNoneMatch));
            return;
        }
    } else if (const auto remembered = m_store.rememberedSearch(*route.search, pageSize)) {
        reply(searchAnswer(*remembered, m_settings.maxAge, head.ifNoneMatch));
        return;
    }
    // The search may take a while; the front's thread goes on serving other connections.
    Workers::Task task;
    task.kind = searchKind(*route.search);
    task.queued = m_settings.limits.now();
    task.run = [this, query = std::move(*route.search), categories = route.categories, pageSize,
                ifNoneMatch = head.ifNoneMatch, reply = std::move(reply)](bool late) {
        using Failure = FailureLog::Kind;
        if (late) {
            reply(Answer{503, plainText, "catalogue busy\n", {}});
            m_failures->failed(Failure::Busy,
                               "catalogue busy: a search waited " +
                                   std::to_string(m_settings.queueTimeLimit.count()) +
                                   " ms for a worker and was not run");
            return;
        }
        Answer answer;
        try {
            if (categories) {
                answer =
                    categoriesAnswer(*m_store.categories(query), m_settings.maxAge, ifNoneMatch);
            } else {
                const std::shared_ptr<const ResultPage> page = m_store.search(query, pageSize);
                answer = searchAnswer(*page, m_settings.maxAge, ifNoneMatch);
            }
            m_failures->succeeded();
        } catch (const StoreError &error) {
            answer = storeFailure(error);
        } catch (const std::exception &error) {
            answer = unexpectedFailure(error.what());
        } catch (...) {
            // Nothing must end a worker thread, nor leave a client waiting for its answer.
            answer = unexpectedFailure("an exception that is no std::exception");
        }
        reply(std::move(answer));
    };
    m_workers->post(std::move(task));
}

Answer CatalogueServer::storeFailure(const StoreError &error) const
{
    using Failure = FailureLog::Kind;
    switch (error.kind()) {
    case StoreError::Kind::Fault:
        m_failures->failed(Failure::Fault, std::string("catalogue fault: ") + error.what());
        return Answer{500, plainText, "catalogue error\n", {}};
    case StoreError::Kind::Retryable:
        m_failures->failed(Failure::Retryable, std::string("catalogue error: ") + error.what());
        return Answer{503, plainText, "catalogue unavailable\n", {}};
    case StoreError::Kind::TimeLimit:
        m_failures->failed(Failure::TimeLimit,
                           std::string("catalogue query past the time limit: ") + error.what());
        return Answer{503, plainText, "catalogue query took too long\n", {}};
    case StoreError::Kind::Unreachable:
        m_failures->failed(Failure::Unreachable, std::string("catalogue error: ") + error.what());
        return Answer{503, plainText, "catalogue unavailable\n", {}};
    }
    return unexpectedFailure(error.what());
}

Answer CatalogueServer::unexpectedFailure(std::string_view what) const
{
    m_failures->failed(FailureLog::Kind::Fault, "catalogue fault: " + std::string(what));
    Answer answer{500, plainText, "catalogue error\n", {}};
    answer.closeAfter = true;
    return answer;
}

Bound CatalogueServer::bind(const std::string &host, int port)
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
