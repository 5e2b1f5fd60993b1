#include "postgres_store.h"

#include "filter_sql.h"
#include "postgres.h"
#include "postgres_catalogue.h"
#include "text.h"

#include <algorithm>
#include <ctime>
#include <variant>

namespace service {

namespace {

// The category text comes with the record, so that a page always names the category its
// records are filed under, even before the category list has been read again.
constexpr std::string_view columns =
    "SELECT r.id, c.text, r.title, r.remark, r.updated, r.downloads FROM catalogue.records r "
    "JOIN catalogue.categories c ON c.id = r.category_id ";

struct Prepared
{
    const char *name;
    std::string_view sql;
    std::string_view tail;
};

// Records are stored under their rank in the serving order; the rank index and the category
// index list them by rank, so a page is read in order. Each
// page is read from the rank its listing's page starts at (0 for the first pages: ranks are
// never negative), so a deep page is a seek in the index, not a walk past the records before
// it.
constexpr Prepared statements[] = {
    {"version", "SELECT version FROM catalogue.state", ""},
    {"last_id", "SELECT next_id - 1 FROM catalogue.state", ""},
    {"categories", "SELECT id, text, record_count FROM catalogue.categories ORDER BY id", ""},
    {"all_page", columns, "WHERE r.rank >= $3 ORDER BY r.rank LIMIT $1 OFFSET $2"},
    {"one_category_page", columns,
     "WHERE r.category_id = $1 AND r.rank >= $4 ORDER BY r.rank LIMIT $2 OFFSET $3"},
    // Through the trigram index: the server takes the pattern's trigrams and checks every
    // candidate against the pattern itself.
    {"trigram_count", "SELECT count(*) FROM catalogue.record_keys WHERE title_folded LIKE $1", ""},
    // Through the index of the titles' grams, which lists a title for each of its single
    // characters and pairs of them.
    {"gram_count",
     "SELECT count(*) FROM catalogue.record_keys WHERE catalogue.grams(title_folded) @> "
     "ARRAY[$1::text]",
     ""},
    // Several categories, or a title: either walk the ranks and
    // keep the matches, or collect every match through its index and sort them;
    // walkInServingOrder chooses. "+ 0" and "|| ''" keep the planner from the other way.
    {"categories_walk", columns,
     "WHERE r.category_id + 0 = ANY($1::bigint[]) AND r.rank >= $4 "
     "ORDER BY r.rank LIMIT $2 OFFSET $3"},
    {"categories_collect", columns,
     "WHERE r.category_id = ANY($1::bigint[]) AND r.rank >= $4 "
     "ORDER BY r.rank + 0 LIMIT $2 OFFSET $3"},
    {"trigram_walk", columns,
     "WHERE r.rank IN (SELECT rank FROM catalogue.record_keys WHERE title_folded || '' LIKE $1 "
     "AND rank >= $4 ORDER BY rank LIMIT $2 OFFSET $3) ORDER BY r.rank"},
    {"trigram_collect", columns,
     "WHERE r.rank IN (SELECT rank FROM catalogue.record_keys WHERE title_folded LIKE $1 "
     "AND rank + 0 >= $4 ORDER BY rank + 0 LIMIT $2 OFFSET $3) ORDER BY r.rank"},
    {"gram_walk", columns,
     "WHERE r.rank IN (SELECT rank FROM catalogue.record_keys WHERE strpos(title_folded, $1) > 0 "
     "AND rank >= $4 ORDER BY rank LIMIT $2 OFFSET $3) ORDER BY r.rank"},
    {"gram_collect", columns,
     "WHERE r.rank IN (SELECT rank FROM catalogue.record_keys "
     "WHERE catalogue.grams(title_folded) @> ARRAY[$1::text] "
     "AND rank + 0 >= $4 ORDER BY rank + 0 LIMIT $2 OFFSET $3) ORDER BY r.rank"},
    // Records by their ranks, a lookup each in the rank index, in the order of the ranks.
    {"ranks_page",
     "SELECT r.id, c.text, r.title, r.remark, r.updated, r.downloads "
     "FROM unnest($1::bigint[]) WITH ORDINALITY AS j(rank, n) "
     "JOIN catalogue.records r ON r.rank = j.rank "
     "JOIN catalogue.categories c ON c.id = r.category_id ORDER BY j.n",
     ""},
    // Where a walk in an order other than the serving order starts: the keys of the record
    // that starts the page.
    {"order_keys", "SELECT title_key, category FROM catalogue.record_keys WHERE rank = $1", ""},
    // The first rank of a listing and every $1-th after it (where its pages of $1 records
    // start, or all of its ranks for 1), counted in one pass on the server.
    {"all_ranks",
     "SELECT rank FROM (SELECT rank, row_number() OVER (ORDER BY rank) AS n "
     "FROM catalogue.records) s WHERE (n - 1) % $1 = 0 ORDER BY rank",
     ""},
    {"one_category_ranks",
     "SELECT rank FROM (SELECT rank, row_number() OVER (ORDER BY rank) AS n "
     "FROM catalogue.records WHERE category_id = $2) s WHERE (n - 1) % $1 = 0 ORDER BY rank",
     ""},
    {"categories_ranks",
     "SELECT rank FROM (SELECT rank, row_number() OVER (ORDER BY rank) AS n "
     "FROM catalogue.records WHERE category_id = ANY($2::bigint[])) s "
     "WHERE (n - 1) % $1 = 0 ORDER BY rank",
     ""},
    {"trigram_ranks",
     "SELECT rank FROM (SELECT rank, row_number() OVER (ORDER BY rank) AS n "
     "FROM catalogue.record_keys WHERE title_folded LIKE $2) s WHERE (n - 1) % $1 = 0 ORDER BY "
     "rank",
     ""},
    {"gram_ranks",
     "SELECT rank FROM (SELECT rank, row_number() OVER (ORDER BY rank) AS n "
     "FROM catalogue.record_keys WHERE catalogue.grams(title_folded) @> ARRAY[$2::text]) s "
     "WHERE (n - 1) % $1 = 0 ORDER BY rank",
     ""},
};

} // namespace

// How PostgreSQL spells what Filtered plans need. Candidates are conditions its planner
// answers from the GIN indexes of the words (LIKE for trigrams, @> for grams) and the rank
// index, OR-ed together as one bitmap, so that each candidate is read once; strpos checks the
// other words, which no index serves.
const FilterDialect filterDialect{
    "title_folded",
    "remark_folded",
    [](std::size_t number) { return "$" + std::to_string(number); },
    [](const std::string &text, const std::string &word) {
        return "strpos(" + text + ", " + word + ") > 0";
    },
    [](const std::string &expression, const std::string &ids) {
        return expression + " = ANY(" + ids + "::bigint[])";
    },
    [](std::span<const std::int64_t> ids) { return joinedIds(ids, '{', '}'); },
    [](const std::string &word, bool trigrams) { return trigrams ? containsPattern(word) : word; },
    [](bool remark, bool trigrams, const std::string &word) {
        const std::string column = remark ? "k.remark_folded" : "k.title_folded";
        return trigrams ? column + " LIKE " + word
                        : "catalogue.grams(" + column + ") @> ARRAY[" + word + "::text]";
    },
    [](const std::string &ids) {
        return "k.rank = ANY(ARRAY(SELECT rank FROM catalogue.records WHERE category_id = ANY(" +
               ids + "::bigint[])))";
    },
    [](const std::string &id) {
        return "k.rank = ANY(ARRAY(SELECT rank FROM catalogue.records WHERE id > " + id +
               "::bigint))";
    },
};

// The values of a filter's parameters as the text libpq sends.
std::vector<std::string> parameterTexts(const FilterSql &filter)
{
    std::vector<std::string> texts;
    for (const FilterSql::Value &value : filter.values()) {
        if (const auto *number = std::get_if<std::int64_t>(&value))
            texts.push_back(std::to_string(*number));
        else
            texts.push_back(std::get<std::string>(value));
    }
    return texts;
}

struct PostgresStore::Connection
{
    postgres::Connection db;
};

namespace {

std::string utcClock()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

} // namespace

// Borrows an idle connection, opens one while the pool is below its size, or waits for one
// to come back, all until the deadline. A connection that broke, or whose statement is still
// running because the store stopped waiting for it, is not given back.
class PostgresStore::Lease final : public CatalogueReads
{
public:
    Lease(const PostgresStore &store, Clock::time_point deadline)
        : m_store(store)
        , m_until(deadline + answerGrace)
    {
        std::unique_lock lock(store.m_poolMutex);
        if (!store.m_returned.wait_until(lock, deadline, [&store] {
                return !store.m_idle.empty() || store.m_open < maxConnections;
            })) {
            throw postgres::Error("no PostgreSQL connection came free within the time limit",
                                  StoreError::Kind::TimeLimit);
        }
        if (!store.m_idle.empty()) {
            m_connection = std::move(store.m_idle.back());
            store.m_idle.pop_back();
            return;
        }
        // While the database is unreachable, one request at a time tries again, and only
        // once its pause is over; the others are answered at once.
        if (!store.m_unreachableSince.empty()) {
            if (store.m_attempting || store.m_limits.now() < store.m_nextAttempt) {
                throw postgres::Error("PostgreSQL unreachable since " + store.m_unreachableSince +
                                          ": " + store.m_unreachableReason,
                                      StoreError::Kind::Unreachable);
            }
            store.m_attempting = true;
        }
        ++store.m_open;
        lock.unlock();
        try {
            m_connection = store.openConnection(deadline);
        } catch (const StoreError &error) {
            lock.lock();
            --store.m_open;
            store.m_attempting = false;
            store.m_returned.notify_one();
            // Only a server that could not be reached at all is taken for gone. One that was
            // reached and then failed a statement (too slow under a lock, say) keeps that
            // failure's kind, and the next request simply opens another connection.
            if (error.kind() != StoreError::Kind::Unreachable)
                throw;
            store.markUnreachable(error.what());
            throw;
        }
        lock.lock();
        store.m_attempting = false;
        store.m_unreachableSince.clear();
        store.m_retryPause = firstRetry;
    }
    ~Lease() override
    {
        PGconn *db = m_connection->db.get();
        const bool sound =
            !m_drop && PQstatus(db) == CONNECTION_OK && PQtransactionStatus(db) == PQTRANS_IDLE;
        const std::lock_guard lock(m_store.m_poolMutex);
        if (sound) {
            m_store.m_idle.push_back(std::move(m_connection));
        } else {
            --m_store.m_open;
            // A connection given up for want of an answer points at a server that may be
            // frozen: the idle ones would each cost a request the time limit to find out.
            if (m_dropIdle) {
                m_store.m_open -= m_store.m_idle.size();
                m_store.m_idle.clear();
                m_store.m_returned.notify_all();
                return;
            }
        }
        // One connection came back, or one place to open a connection: one waiter can go on.
        m_store.m_returned.notify_one();
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    std::int64_t version() override
    {
        const postgres::Result result = run("version", {});
        return PQntuples(result.get()) > 0 ? postgres::integer(result.get(), 0, 0) : 0;
    }

    CategoryIndex categories() override
    {
        const postgres::Result result = run("categories", {});
        std::vector<CategoryCount> categories;
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            categories.push_back({postgres::integer(result.get(), row, 0),
                                  postgres::text(result.get(), row, 1),
                                  postgres::integer(result.get(), row, 2)});
        }
        const postgres::Result last = run("last_id", {});
        const std::int64_t lastId =
            PQntuples(last.get()) > 0 ? postgres::integer(last.get(), 0, 0) : 0;
        return CategoryIndex(std::move(categories), lastId);
    }

    std::int64_t countTitle(const SearchPlan &plan) override
    {
        const bool trigram = plan.kind == SearchPlan::Kind::TitleTrigram;
        const postgres::Result count =
            run(trigram ? "trigram_count" : "gram_count", {listing(plan)});
        return postgres::integer(count.get(), 0, 0);
    }

    CountsByCategory countByCategory(const SearchPlan &plan) override
    {
        const FilterSql filter(filterDialect, plan, false);
        const postgres::Result rows =
            query("SELECT k.category_id, count(*) FROM catalogue.record_keys k WHERE " +
                      filter.where() + " GROUP BY k.category_id ORDER BY k.category_id",
                  parameterTexts(filter));
        std::vector<std::pair<std::int64_t, std::int64_t>> counts;
        for (int row = 0; row < PQntuples(rows.get()); ++row)
            counts.emplace_back(postgres::integer(rows.get(), row, 0),
                                postgres::integer(rows.get(), row, 1));
        return counts;
    }

    std::vector<std::int64_t> walkRanks(const SearchPlan &plan, const PageRead &read) override
    {
        FilterSql filter(filterDialect, plan, true);
        const OrderSql order = orderSql(plan.order);
        std::string sql = "SELECT k.rank FROM catalogue.record_keys k WHERE " + filter.where();
        if (!read.seek.fromStart) {
            // The page starts at its first record, found by its rank; every order is total,
            // so (key, rank) from there on is the rest of the listing.
            const char *comparison = order.descending ? " <= " : " >= ";
            const std::string from = std::to_string(read.seek.fromRank);
            if (order.key.empty()) {
                sql += " AND k.rank" + std::string(comparison) + filter.value(read.seek.fromRank);
            } else {
                const postgres::Result keys = run("order_keys", {from});
                if (PQntuples(keys.get()) != 1)
                    throw postgres::Error("a page's first record is gone from the catalogue",
                                          StoreError::Kind::Retryable);
                const int column = order.key == "k.title_key" ? 0 : 1;
                const std::string key = postgres::text(keys.get(), 0, column);
                sql += " AND (" + std::string(order.key) + ", k.rank)" + comparison + "(" +
                       filter.value(key) + "::text, " + filter.value(read.seek.fromRank) +
                       "::bigint)";
            }
        }
        sql += " ORDER BY " + std::string(order.terms) + " LIMIT " + filter.value(read.pageSize) +
               " OFFSET " + filter.value(read.seek.skip);
        return ranks(query(sql, parameterTexts(filter)));
    }

    std::vector<std::int64_t> listingRanks(const SearchPlan &plan, std::int64_t every) override
    {
        if (plan.kind == SearchPlan::Kind::Filtered) {
            FilterSql filter(filterDialect, plan, false);
            const std::string step = filter.value(every);
            return ranks(query("SELECT rank FROM (SELECT k.rank, row_number() OVER (ORDER BY " +
                                   std::string(orderSql(plan.order).terms) +
                                   ") AS n FROM catalogue.record_keys k WHERE " + filter.where() +
                                   ") s WHERE (n - 1) % " + step + " = 0 ORDER BY n",
                               parameterTexts(filter)));
        }
        const std::string step = std::to_string(every);
        const std::string filter = listing(plan);
        const bool oneCategory = plan.categoryIds.size() == 1;
        const postgres::Result ranks =
            plan.kind == SearchPlan::Kind::All
                ? run("all_ranks", {step})
                : run(plan.kind == SearchPlan::Kind::Category
                          ? (oneCategory ? "one_category_ranks" : "categories_ranks")
                      : plan.kind == SearchPlan::Kind::TitleTrigram ? "trigram_ranks"
                                                                    : "gram_ranks",
                      {step, filter});
        std::vector<std::int64_t> kept;
        kept.reserve(static_cast<std::size_t>(PQntuples(ranks.get())));
        for (int row = 0; row < PQntuples(ranks.get()); ++row)
            kept.push_back(postgres::integer(ranks.get(), row, 0));
        return kept;
    }

    std::vector<CatalogueRecord> readPage(const SearchPlan &plan, const PageRead &read) override
    {
        const std::string limit = std::to_string(read.pageSize);
        const std::string skip = std::to_string(read.seek.skip);
        const std::string from = std::to_string(read.seek.fromRank);
        const std::string filter = listing(plan);
        switch (plan.kind) {
        case SearchPlan::Kind::All:
            return records(run("all_page", {limit, skip, from}));
        case SearchPlan::Kind::Category:
            return records(run(plan.categoryIds.size() == 1 ? "one_category_page"
                               : read.walk                  ? "categories_walk"
                                                            : "categories_collect",
                               {filter, limit, skip, from}));
        case SearchPlan::Kind::TitleTrigram:
            return records(
                run(read.walk ? "trigram_walk" : "trigram_collect", {filter, limit, skip, from}));
        case SearchPlan::Kind::TitleGram:
        case SearchPlan::Kind::Filtered:
        case SearchPlan::Kind::Nothing:
            break;
        }
        return records(run(read.walk ? "gram_walk" : "gram_collect", {filter, limit, skip, from}));
    }

    std::vector<CatalogueRecord> readRanks(std::span<const std::int64_t> ranks) override
    {
        return records(run("ranks_page", {joinedIds(ranks, '{', '}')}));
    }

    // Measured at 1,000,000 records, 8 connections: the start page read by its ranks answers
    // 8,000 requests a second, read from the index with its offset and join 6,600.
    bool readsOrderedListingsDirectly() const override { return false; }

    void failed(const StoreError *error) override
    {
        if (!error)
            return;
        // A connection that met a retryable failure is given up even when it looks sound: the
        // next request starts on a new one.
        if (error->kind() == StoreError::Kind::Retryable)
            m_drop = true;
        // The server did not even report its own cancellation: it may be frozen.
        if (error->kind() == StoreError::Kind::TimeLimit &&
            PQtransactionStatus(m_connection->db.get()) == PQTRANS_ACTIVE)
            m_dropIdle = true;
    }

private:
    postgres::Result run(const char *statement, std::initializer_list<std::string_view> parameters)
    {
        return postgres::run(m_connection->db.get(), statement, parameters, m_until);
    }

    postgres::Result query(const std::string &sql, const std::vector<std::string> &parameters)
    {
        return postgres::query(m_connection->db.get(), sql, parameters, m_until);
    }

    static std::vector<std::int64_t> ranks(const postgres::Result &rows)
    {
        std::vector<std::int64_t> kept;
        kept.reserve(static_cast<std::size_t>(PQntuples(rows.get())));
        for (int row = 0; row < PQntuples(rows.get()); ++row)
            kept.push_back(postgres::integer(rows.get(), row, 0));
        return kept;
    }

    // What names the plan's listing in the statements: a category id, an array of them, or
    // the title's text as its index takes it; nothing for the whole catalogue.
    static std::string listing(const SearchPlan &plan)
    {
        switch (plan.kind) {
        case SearchPlan::Kind::All:
            break;
        case SearchPlan::Kind::Category:
            return plan.categoryIds.size() == 1 ? std::to_string(plan.categoryIds.front())
                                                : joinedIds(plan.categoryIds, '{', '}');
        case SearchPlan::Kind::TitleTrigram:
            return containsPattern(plan.foldedTitle);
        case SearchPlan::Kind::TitleGram:
        case SearchPlan::Kind::Filtered:
        case SearchPlan::Kind::Nothing:
            return plan.foldedTitle;
        }
        return {};
    }

    static std::vector<CatalogueRecord> records(const postgres::Result &rows)
    {
        const int count = PQntuples(rows.get());
        std::vector<CatalogueRecord> records;
        records.reserve(static_cast<std::size_t>(count));
        for (int row = 0; row < count; ++row) {
            CatalogueRecord record;
            record.id = postgres::integer(rows.get(), row, 0);
            record.category = postgres::text(rows.get(), row, 1);
            record.title = postgres::text(rows.get(), row, 2);
            record.remark = postgres::text(rows.get(), row, 3);
            record.updateTime = postgres::text(rows.get(), row, 4);
            record.downloadField = postgres::text(rows.get(), row, 5);
            records.push_back(std::move(record));
        }
        return records;
    }

    const PostgresStore &m_store;
    const Clock::time_point m_until;
    std::unique_ptr<Connection> m_connection;
    // Give up this connection, or every idle one too, when it comes back.
    bool m_drop = false;
    bool m_dropIdle = false;
};

PostgresStore::PostgresStore(std::string uri, StoreLimits limits)
    : SearchingStore(limits)
    , m_uri(std::move(uri))
    , m_limits(limits)
{
    const auto deadline =
        Clock::now() + std::max<Clock::duration>(limits.queryTimeLimit, std::chrono::seconds(10));
    Lease lease(*this, deadline);
    view(lease);
}

PostgresStore::~PostgresStore() = default;

void PostgresStore::markUnreachable(const std::string &reason) const
{
    if (m_unreachableSince.empty()) {
        m_unreachableSince = utcClock();
        m_retryPause = firstRetry;
    } else {
        m_retryPause = std::min<std::chrono::milliseconds>(2 * m_retryPause, longestRetry);
    }
    m_unreachableReason = reason;
    m_nextAttempt = m_limits.now() + m_retryPause;
    // The idle connections are as good as the one that failed.
    m_open -= m_idle.size();
    m_idle.clear();
}

std::unique_ptr<PostgresStore::Connection>
PostgresStore::openConnection(Clock::time_point deadline) const
{
    auto connection = std::make_unique<Connection>();
    connection->db = postgres::connect(m_uri, deadline + answerGrace);
    PGconn *db = connection->db.get();
    // Every statement reads a page or a count: parallel workers and compiled plans cost more
    // to start than they save, and take cores that other requests need. The server stops a
    // statement at the time limit.
    postgres::exec(db,
                   "SET max_parallel_workers_per_gather = 0; SET jit = off; "
                   "SET statement_timeout = " +
                       std::to_string(m_limits.queryTimeLimit.count()),
                   deadline + answerGrace);
    checkPostgresFormat(db, deadline + answerGrace);
    for (const Prepared &statement : statements)
        postgres::prepare(db, statement.name,
                          std::string(statement.sql) + std::string(statement.tail),
                          deadline + answerGrace);
    return connection;
}

std::unique_ptr<CatalogueReads> PostgresStore::lease() const
{
    return std::make_unique<Lease>(*this, Clock::now() + m_limits.queryTimeLimit);
}

} // namespace service
