#include "sqlite_store.h"

#include "catalogue_file.h"
#include "filter_sql.h"
#include "sqlite.h"
#include "text.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace service {

namespace {

// The category text comes with the record, so that a page always names the category its
// records are filed under, even before the category list has been read again.
constexpr std::string_view selectRecords =
    "SELECT r.id, c.text, r.title, r.remark, r.updated, r.downloads FROM records r ";
constexpr std::string_view columns =
    "SELECT r.id, c.text, r.title, r.remark, r.updated, r.downloads "
    "FROM records r JOIN categories c ON c.id = r.category_id ";

// Every index lists records by rank, the serving order: a page never needs a sort. Each page
// is read from the rank its listing's page starts at (0 for the first pages: ranks are never
// negative), so a deep page is a seek in the index, not a walk past the records before it.
// The statements name their parameters: :listing (a category id, a JSON array of them, or
// the title's text as its index takes it), :limit, :skip and :from for a page, :every for
// ranks.
constexpr std::string_view allPageSql =
    "WHERE r.rank >= :from ORDER BY r.rank LIMIT :limit OFFSET :skip";
constexpr std::string_view oneCategoryPageSql =
    "WHERE r.category_id = :listing AND r.rank >= :from ORDER BY r.rank LIMIT :limit OFFSET :skip";
// Several categories: either walk the ranks and keep the matches, or collect the matches
// through the category index and sort them; walkInServingOrder chooses. The records stay the
// outer loop (CROSS JOIN), so that the walk is one pass; NOT INDEXED still lets the walk start
// at a rank, as ranks are the rowids.
constexpr std::string_view categoriesWalkSql =
    "NOT INDEXED CROSS JOIN categories c ON c.id = r.category_id "
    "WHERE r.category_id IN (SELECT value FROM json_each(:listing)) AND r.rank >= :from "
    "ORDER BY r.rank LIMIT :limit OFFSET :skip";
constexpr std::string_view categoriesIndexSql =
    "INDEXED BY records_by_category CROSS JOIN categories c ON c.id = r.category_id "
    "WHERE r.category_id IN (SELECT value FROM json_each(:listing)) AND r.rank >= :from "
    "ORDER BY r.rank LIMIT :limit OFFSET :skip";
constexpr std::string_view trigramCountSql =
    "SELECT count(*) FROM title_trigrams WHERE title_trigrams MATCH :listing";
constexpr std::string_view trigramPageSql =
    "WHERE r.rank IN (SELECT rowid FROM title_trigrams WHERE title_trigrams MATCH :listing "
    "AND rowid >= :from ORDER BY rowid LIMIT :limit OFFSET :skip) ORDER BY r.rank";
constexpr std::string_view gramCountSql = "SELECT count(*) FROM title_grams WHERE gram = :listing";
constexpr std::string_view gramPageSql =
    "WHERE r.rank IN (SELECT rank FROM title_grams WHERE gram = :listing AND rank >= :from "
    "ORDER BY rank LIMIT :limit OFFSET :skip) ORDER BY r.rank";
// In the order the ranks are given.
constexpr std::string_view ranksPageSql =
    "SELECT r.id, c.text, r.title, r.remark, r.updated, r.downloads "
    "FROM json_each(:listing) j CROSS JOIN records r ON r.rank = j.value "
    "JOIN categories c ON c.id = r.category_id ORDER BY j.key";
// The ranks of a whole listing in order, of which every :every-th is kept: one pass over the
// narrowest index that lists it. For the whole catalogue that is the category index, sorted
// (a twentieth of the table's size, which a scan would read whole).
constexpr std::string_view allRanksSql =
    "SELECT rank FROM records INDEXED BY records_by_category ORDER BY rank";
constexpr std::string_view oneCategoryRanksSql =
    "SELECT rank FROM records WHERE category_id = :listing ORDER BY rank";
constexpr std::string_view categoriesRanksSql =
    "SELECT rank FROM records INDEXED BY records_by_category "
    "WHERE category_id IN (SELECT value FROM json_each(:listing)) ORDER BY rank";
constexpr std::string_view trigramRanksSql =
    "SELECT rowid FROM title_trigrams WHERE title_trigrams MATCH :listing ORDER BY rowid";
constexpr std::string_view gramRanksSql =
    "SELECT rank FROM title_grams WHERE gram = :listing ORDER BY rank";
constexpr std::string_view versionSql = "SELECT version FROM catalogue_state";
constexpr std::string_view lastIdSql = "SELECT next_id - 1 FROM catalogue_state";
constexpr std::string_view orderKeysSql =
    "SELECT title_key, category FROM record_keys WHERE rank = ?1";
constexpr std::string_view categoriesSql =
    "SELECT id, text, record_count FROM categories ORDER BY id";

std::string concat(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts)
        out += part;
    return out;
}

// Resets a statement when the search leaves its scope, so that no read transaction is held
// between requests, also when reading failed.
class StatementUse final
{
public:
    explicit StatementUse(sqlite3_stmt *statement)
        : m_statement(statement)
    {
    }
    ~StatementUse() { sqlite::reset(m_statement); }
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;

private:
    sqlite3_stmt *m_statement;
};

// Binds `value` to the parameter `name` of `statement`, when the statement has one.
template <typename Value> void bindNamed(sqlite3_stmt *statement, const char *name, Value value)
{
    if (const int index = sqlite3_bind_parameter_index(statement, name); index > 0)
        sqlite::bind(statement, index, value);
}

// What names the plan's listing in the statements: a category id, a JSON array of them, or
// the title's text as its index takes it; nothing for the whole catalogue.
void bindListing(sqlite3_stmt *statement, const SearchPlan &plan)
{
    switch (plan.kind) {
    case SearchPlan::Kind::All:
        break;
    case SearchPlan::Kind::Category:
        if (plan.categoryIds.size() == 1)
            bindNamed(statement, ":listing", plan.categoryIds.front());
        else
            bindNamed(statement, ":listing",
                      std::string_view(joinedIds(plan.categoryIds, '[', ']')));
        break;
    case SearchPlan::Kind::TitleTrigram:
        bindNamed(statement, ":listing", std::string_view(ftsPhrase(plan.foldedTitle)));
        break;
    case SearchPlan::Kind::TitleGram:
    case SearchPlan::Kind::Filtered:
    case SearchPlan::Kind::Nothing:
        bindNamed(statement, ":listing", std::string_view(plan.foldedTitle));
        break;
    }
}

// How SQLite spells what Filtered plans need. Candidates are ranks from the word tables or
// the category index, which SQLite looks up one by one (several of them OR-ed together too).
const FilterDialect filterDialect{
    "title",
    "remark",
    [](std::size_t number) { return "?" + std::to_string(number); },
    [](const std::string &text, const std::string &word) {
        return "instr(" + text + ", " + word + ") > 0";
    },
    [](const std::string &expression, const std::string &ids) {
        return expression + " IN (SELECT value FROM json_each(" + ids + "))";
    },
    [](std::span<const std::int64_t> ids) { return joinedIds(ids, '[', ']'); },
    [](const std::string &word, bool trigrams) { return trigrams ? ftsPhrase(word) : word; },
    [](bool remark, bool trigrams, const std::string &word) {
        const std::string field = remark ? "remark" : "title";
        return trigrams
                   ? "k.rank IN (SELECT rowid FROM " + field + "_trigrams WHERE " + field +
                         "_trigrams MATCH " + word + ")"
                   : "k.rank IN (SELECT rank FROM " + field + "_grams WHERE gram = " + word + ")";
    },
    [](const std::string &ids) {
        return "k.rank IN (SELECT rank FROM records WHERE category_id IN "
               "(SELECT value FROM json_each(" +
               ids + ")))";
    },
    [](const std::string &id) {
        return "k.rank IN (SELECT rank FROM records WHERE id > " + id + ")";
    },
};

void bindFilter(sqlite3_stmt *statement, const FilterSql &filter)
{
    const std::vector<FilterSql::Value> &values = filter.values();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        if (const auto *number = std::get_if<std::int64_t>(&values[i]))
            sqlite::bind(statement, index, *number);
        else
            sqlite::bind(statement, index, std::string_view(std::get<std::string>(values[i])));
    }
}

std::vector<CatalogueRecord> readRecords(sqlite3_stmt *statement, std::size_t expected)
{
    std::vector<CatalogueRecord> records;
    records.reserve(expected);
    while (sqlite::step(statement)) {
        CatalogueRecord record;
        record.id = sqlite3_column_int64(statement, 0);
        record.category = sqlite::columnText(statement, 1);
        record.title = sqlite::columnText(statement, 2);
        record.remark = sqlite::columnText(statement, 3);
        record.updateTime = sqlite::columnText(statement, 4);
        record.downloadField = sqlite::columnText(statement, 5);
        records.push_back(std::move(record));
    }
    return records;
}

// A reader waits this long (or for its time limit, when that is shorter) only while a writer
// switches the file's journal mode or an old rollback journal is rolled back; in
// write-ahead-log mode reads never wait.
constexpr int readerBusyTimeoutMs = 5000;
// How often a running statement checks the clock: some microseconds of work.
constexpr int progressSteps = 1000;
// How long a request waits for the connections to a replaced file to come back.
constexpr std::chrono::seconds staleCloseTimeout{5};

// Device and inode of the file at `path` in one number; 0 when there is none.
std::uint64_t fileIdentity(const std::string &path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    return (static_cast<std::uint64_t>(status.st_dev) << 40U) ^
           static_cast<std::uint64_t>(status.st_ino);
}

} // namespace

struct SqliteStore::Connection
{
    // The store's generation of the file when this connection was opened.
    std::uint64_t generation = 0;
    // When the request that has the connection runs out of time; checked every
    // progressSteps virtual machine steps.
    CatalogueSnapshot::Clock::time_point deadline = CatalogueSnapshot::Clock::time_point::max();
    sqlite::Database db;
    sqlite::Statement version;
    sqlite::Statement lastId;
    sqlite::Statement categories;
    sqlite::Statement orderKeys;
    sqlite::Statement allPage;
    sqlite::Statement oneCategoryPage;
    sqlite::Statement categoriesWalk;
    sqlite::Statement categoriesIndex;
    sqlite::Statement trigramCount;
    sqlite::Statement trigramPage;
    sqlite::Statement gramCount;
    sqlite::Statement gramPage;
    sqlite::Statement ranksPage;
    sqlite::Statement allRanks;
    sqlite::Statement oneCategoryRanks;
    sqlite::Statement categoriesRanks;
    sqlite::Statement trigramRanks;
    sqlite::Statement gramRanks;
    // Statements of Filtered plans, made as they are needed (their text depends on the
    // number of words, the field, the scope and the order); at most maxFilterStatements.
    std::unordered_map<std::string, sqlite::Statement> filterStatements;
};

// Borrows an idle connection, or opens one when all are in use, and starts the request's time
// limit on it; gives it back afterwards.
class SqliteStore::Lease final : public CatalogueReads
{
public:
    explicit Lease(const SqliteStore &store)
        : m_store(store)
    {
        store.followReplacedFile();
        std::unique_lock lock(store.m_idleMutex);
        if (!store.m_idle.empty()) {
            m_connection = std::move(store.m_idle.back());
            store.m_idle.pop_back();
        } else {
            // Connections to the file that stood at the path before must all be closed before
            // one to the new file opens: both would use the same -wal and -shm files, which
            // belong to one database only.
            if (!store.m_staleClosed.wait_for(lock, staleCloseTimeout,
                                              [&store] { return store.m_staleInUse == 0; })) {
                throw sqlite::Error(
                    store.m_path + ": the catalogue was replaced and the old one is still read",
                    StoreError::Kind::Retryable);
            }
            m_connection = store.openConnection(true);
        }
        ++store.m_inUse;
        m_connection->deadline = CatalogueSnapshot::Clock::now() + store.m_limits.queryTimeLimit;
    }
    ~Lease() override
    {
        m_connection->deadline = CatalogueSnapshot::Clock::time_point::max();
        const std::uint64_t generation = m_connection->generation;
        {
            const std::lock_guard lock(m_store.m_idleMutex);
            if (generation == m_store.m_generation && m_sound) {
                --m_store.m_inUse;
                m_store.m_idle.push_back(std::move(m_connection));
                return;
            }
        }
        // Closing may copy the file's log back into it, so it happens outside the lock.
        m_connection.reset();
        {
            // The file may have been found replaced meanwhile, which made this lease stale.
            const std::lock_guard lock(m_store.m_idleMutex);
            --(generation == m_store.m_generation ? m_store.m_inUse : m_store.m_staleInUse);
        }
        m_store.m_staleClosed.notify_all();
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    std::int64_t version() override
    {
        sqlite3_stmt *statement = m_connection->version.get();
        const StatementUse use(statement);
        const std::int64_t version =
            sqlite::step(statement) ? sqlite3_column_int64(statement, 0) : std::int64_t{0};
        // A new file starts its version numbers afresh; the generation tells the files apart.
        return version ^ static_cast<std::int64_t>(m_connection->generation << 40U);
    }

    CategoryIndex categories() override
    {
        sqlite3_stmt *statement = m_connection->categories.get();
        const StatementUse use(statement);
        std::vector<CategoryCount> categories;
        while (sqlite::step(statement)) {
            categories.push_back({sqlite3_column_int64(statement, 0),
                                  sqlite::columnText(statement, 1),
                                  sqlite3_column_int64(statement, 2)});
        }
        sqlite3_stmt *last = m_connection->lastId.get();
        const StatementUse lastUse(last);
        const std::int64_t lastId = sqlite::step(last) ? sqlite3_column_int64(last, 0) : 0;
        return CategoryIndex(std::move(categories), lastId);
    }

    std::int64_t countTitle(const SearchPlan &plan) override
    {
        sqlite3_stmt *statement = plan.kind == SearchPlan::Kind::TitleTrigram
                                      ? m_connection->trigramCount.get()
                                      : m_connection->gramCount.get();
        const StatementUse use(statement);
        bindListing(statement, plan);
        return sqlite::step(statement) ? sqlite3_column_int64(statement, 0) : 0;
    }

    CountsByCategory countByCategory(const SearchPlan &plan) override
    {
        const FilterSql filter(filterDialect, plan, false);
        sqlite3_stmt *statement =
            filterStatement("SELECT k.category_id, count(*) FROM record_keys k WHERE " +
                            filter.where() + " GROUP BY k.category_id ORDER BY k.category_id");
        const StatementUse use(statement);
        bindFilter(statement, filter);
        std::vector<std::pair<std::int64_t, std::int64_t>> counts;
        while (sqlite::step(statement))
            counts.emplace_back(sqlite3_column_int64(statement, 0),
                                sqlite3_column_int64(statement, 1));
        return counts;
    }

    std::vector<std::int64_t> walkRanks(const SearchPlan &plan, const PageRead &read) override
    {
        FilterSql filter(filterDialect, plan, true);
        const OrderSql order = orderSql(plan.order);
        std::string sql = "SELECT k.rank FROM record_keys k WHERE " + filter.where();
        if (!read.seek.fromStart) {
            // The page starts at its first record, found by its rank; every order is total,
            // so (key, rank) from there on is the rest of the listing.
            const std::string comparison = order.descending ? " <= " : " >= ";
            if (order.key.empty()) {
                sql += " AND k.rank" + comparison + filter.value(read.seek.fromRank);
            } else {
                sqlite3_stmt *keys = m_connection->orderKeys.get();
                const StatementUse keysUse(keys);
                sqlite::bind(keys, 1, read.seek.fromRank);
                // Removed since the page starts were read: the page cannot be found until the
                // new version is, a moment later.
                if (!sqlite::step(keys))
                    throw sqlite::Error("a page's first record is gone from the catalogue",
                                        StoreError::Kind::Retryable);
                const std::string key =
                    sqlite::columnText(keys, order.key == "k.title_key" ? 0 : 1);
                sql += " AND (" + std::string(order.key) + ", k.rank)" + comparison + "(" +
                       filter.value(key) + ", " + filter.value(read.seek.fromRank) + ")";
            }
        }
        sql += " ORDER BY " + std::string(order.terms) + " LIMIT " + filter.value(read.pageSize) +
               " OFFSET " + filter.value(read.seek.skip);
        sqlite3_stmt *statement = filterStatement(sql);
        const StatementUse use(statement);
        bindFilter(statement, filter);
        std::vector<std::int64_t> ranks;
        while (sqlite::step(statement))
            ranks.push_back(sqlite3_column_int64(statement, 0));
        return ranks;
    }

    std::vector<std::int64_t> listingRanks(const SearchPlan &plan, std::int64_t every) override
    {
        if (plan.kind == SearchPlan::Kind::Filtered)
            return filteredRanks(plan, every);
        const Connection &c = *m_connection;
        const bool oneCategory = plan.categoryIds.size() == 1;
        sqlite3_stmt *statement =
            plan.kind == SearchPlan::Kind::All ? c.allRanks.get()
            : plan.kind == SearchPlan::Kind::Category
                ? (oneCategory ? c.oneCategoryRanks.get() : c.categoriesRanks.get())
            : plan.kind == SearchPlan::Kind::TitleTrigram ? c.trigramRanks.get()
                                                          : c.gramRanks.get();
        const StatementUse use(statement);
        bindListing(statement, plan);
        return everyNthRank(statement, every);
    }

    std::vector<CatalogueRecord> readPage(const SearchPlan &plan, const PageRead &read) override
    {
        const Connection &c = *m_connection;
        sqlite3_stmt *statement = nullptr;
        switch (plan.kind) {
        case SearchPlan::Kind::All:
            statement = c.allPage.get();
            break;
        case SearchPlan::Kind::Category:
            statement = plan.categoryIds.size() == 1 ? c.oneCategoryPage.get()
                        : read.walk                  ? c.categoriesWalk.get()
                                                     : c.categoriesIndex.get();
            break;
        case SearchPlan::Kind::TitleTrigram:
            statement = c.trigramPage.get();
            break;
        case SearchPlan::Kind::TitleGram:
        case SearchPlan::Kind::Filtered:
        case SearchPlan::Kind::Nothing:
            statement = c.gramPage.get();
            break;
        }
        const StatementUse use(statement);
        bindListing(statement, plan);
        bindNamed(statement, ":limit", read.pageSize);
        bindNamed(statement, ":skip", read.seek.skip);
        bindNamed(statement, ":from", read.seek.fromRank);
        return readRecords(statement, static_cast<std::size_t>(read.pageSize));
    }

    std::vector<CatalogueRecord> readRanks(std::span<const std::int64_t> ranks) override
    {
        sqlite3_stmt *statement = m_connection->ranksPage.get();
        const StatementUse use(statement);
        bindNamed(statement, ":listing", std::string_view(joinedIds(ranks, '[', ']')));
        return readRecords(statement, ranks.size());
    }

    // Measured at 100,000 records, 8 connections: the start page read from the index answers
    // 13,000 requests a second, read by its ranks 2,700.
    bool readsOrderedListingsDirectly() const override { return true; }

    // A connection whose read failed may hold pages of a file that changed under it (one
    // copied over the catalogue, say): it is closed, and the next request starts afresh. One
    // that was only stopped at the time limit is sound.
    void failed(const StoreError *error) override
    {
        m_sound = error && error->kind() == StoreError::Kind::TimeLimit;
    }

private:
    static constexpr std::size_t maxFilterStatements = 64;

    sqlite3_stmt *filterStatement(const std::string &sql)
    {
        auto &statements = m_connection->filterStatements;
        if (const auto found = statements.find(sql); found != statements.end())
            return found->second.get();
        if (statements.size() >= maxFilterStatements)
            statements.clear();
        return statements.emplace(sql, sqlite::prepare(m_connection->db.get(), sql))
            .first->second.get();
    }

    std::vector<std::int64_t> filteredRanks(const SearchPlan &plan, std::int64_t every)
    {
        const FilterSql filter(filterDialect, plan, false);
        const OrderSql order = orderSql(plan.order);
        // Walking the index of a key order would look up every record of the catalogue to
        // check it; reading the candidates and sorting those ("+" keeps the index out) costs
        // a fraction of that. Without conditions the index holds the whole answer.
        const bool sort = !order.key.empty() && (plan.inCategories || !plan.words.empty());
        sqlite3_stmt *statement =
            filterStatement("SELECT k.rank FROM record_keys k WHERE " + filter.where() +
                            " ORDER BY " + (sort ? "+" : "") + std::string(order.terms));
        const StatementUse use(statement);
        bindFilter(statement, filter);
        return everyNthRank(statement, every);
    }

    // The first rank `statement` yields and every `every`-th after it.
    static std::vector<std::int64_t> everyNthRank(sqlite3_stmt *statement, std::int64_t every)
    {
        std::vector<std::int64_t> kept;
        for (std::int64_t at = 0; sqlite::step(statement); ++at) {
            if (at % every == 0)
                kept.push_back(sqlite3_column_int64(statement, 0));
        }
        return kept;
    }

    const SqliteStore &m_store;
    bool m_sound = true;
    std::unique_ptr<Connection> m_connection;
};

SqliteStore::SqliteStore(const std::string &path, StoreLimits limits)
    : SearchingStore(limits)
    , m_path(path)
    , m_limits(limits)
    , m_fileIdentity(fileIdentity(path))
    , m_fileCheckedAt(m_limits.now())
{
    {
        const std::lock_guard lock(m_idleMutex);
        m_idle.push_back(openConnection(false));
    }
    {
        // Served damaged, a catalogue would answer wrong pages as if whole. Checked by a
        // connection of its own, so that the pages it reads are not kept in the pool.
        const sqlite::Database checker =
            sqlite::open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
        sqlite::exec(checker.get(), "PRAGMA mmap_size=0");
        const std::string damage = sqlite::damage(checker.get());
        if (!damage.empty())
            throw sqlite::Error(path + " is damaged (" + damage +
                                "); restore it from a copy or write it again");
    }
    {
        Lease first(*this);
        view(first);
    }
    m_watcher = std::thread([this] {
        std::unique_lock lock(m_watchMutex);
        while (!m_watchWake.wait_for(lock, CatalogueSnapshot::checkInterval,
                                     [this] { return m_stopping; })) {
            lock.unlock();
            followReplacedFile();
            shrinkLongLog();
            lock.lock();
        }
    });
}

SqliteStore::~SqliteStore()
{
    {
        const std::lock_guard lock(m_watchMutex);
        m_stopping = true;
    }
    m_watchWake.notify_all();
    m_watcher.join();
}

void SqliteStore::followReplacedFile() const
{
    const auto now = m_limits.now();
    {
        const std::lock_guard lock(m_idleMutex);
        if (now - m_fileCheckedAt < CatalogueSnapshot::checkInterval)
            return;
        m_fileCheckedAt = now;
    }
    const std::uint64_t identity = fileIdentity(m_path);
    const std::lock_guard lock(m_idleMutex);
    if (identity == 0 || identity == m_fileIdentity)
        return;
    m_fileIdentity = identity;
    ++m_generation;
    m_idle.clear();
    m_staleInUse += m_inUse;
    m_inUse = 0;
}

void SqliteStore::shrinkLongLog() const
{
    std::error_code error;
    const auto size = std::filesystem::file_size(m_path + "-wal", error);
    if (error || static_cast<std::int64_t>(size) <= sqlite::logSizeLimit)
        return;
    {
        // Never beside connections to a replaced file, whose log stands at the same name.
        const std::lock_guard lock(m_idleMutex);
        if (m_staleInUse > 0 || fileIdentity(m_path) != m_fileIdentity)
            return;
    }
    try {
        const sqlite::Database db =
            sqlite::open(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        // Reads the file's header first, which is when a connection takes up the log.
        sqlite::shareCatalogue(db.get(), 0);
        sqlite::shrinkLog(db.get());
    } catch (const StoreError &) {
        // The requests meet whatever is wrong with the file and say so; this tries again.
    }
}

std::unique_ptr<SqliteStore::Connection> SqliteStore::openConnection(bool serving) const
{
    auto connection = std::make_unique<Connection>();
    connection->generation = m_generation;
    // Read-write, so that opening rolls back a journal a dead writer left and may create the
    // log's side files; query_only keeps the service from ever writing.
    connection->db = sqlite::open(m_path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    sqlite3 *db = connection->db.get();
    // Checked before anything may write to the file (the switch to the write-ahead log writes
    // a header into an empty one): a file the service refuses is left as it was.
    {
        const sqlite::Statement version = sqlite::prepare(db, "PRAGMA user_version");
        const int format = sqlite::step(version.get()) ? sqlite3_column_int(version.get(), 0) : 0;
        if (format >= oldestUpgradableFormat && format < catalogueFormatVersion) {
            throw sqlite::Error(m_path + " is a catalogue of format " + std::to_string(format) +
                                "; rewrite it in format " + std::to_string(catalogueFormatVersion) +
                                ", keeping its records, with qelvo-catalogue-import --database " +
                                m_path + " --upgrade");
        }
        if (std::error_code sizeError;
            format == 0 && serving && std::filesystem::file_size(m_path, sizeError) == 0) {
            // The first moment of a catalogue copied over this one in place.
            throw sqlite::Error(m_path + " is empty while the service reads it",
                                StoreError::Kind::Retryable);
        }
        if (format != catalogueFormatVersion) {
            throw sqlite::Error(m_path + " is not a catalogue of format " +
                                std::to_string(catalogueFormatVersion) +
                                "; write it again with qelvo-catalogue-generate");
        }
    }
    // While an import runs, reads go on from the last committed catalogue.
    sqlite::shareCatalogue(
        db, static_cast<int>(std::min<std::int64_t>(
                readerBusyTimeoutMs, std::max<std::int64_t>(1, m_limits.queryTimeLimit.count()))));
    sqlite3_progress_handler(
        db, progressSteps,
        [](void *context) {
            const auto *connection = static_cast<const Connection *>(context);
            return CatalogueSnapshot::Clock::now() >= connection->deadline ? 1 : 0;
        },
        connection.get());
    // Without a memory map each connection keeps the pages it reads; 8 MiB holds the upper
    // levels of every index and the categories, and the workers bound the connections.
    // cell_size_check: a damaged page met while serving is an error, not rows read from
    // garbage.
    sqlite::exec(db, "PRAGMA query_only=1; PRAGMA cache_size=-8192; PRAGMA cell_size_check=1");

    connection->version = sqlite::prepare(db, versionSql);
    connection->lastId = sqlite::prepare(db, lastIdSql);
    connection->categories = sqlite::prepare(db, categoriesSql);
    connection->orderKeys = sqlite::prepare(db, orderKeysSql);
    connection->allPage = sqlite::prepare(db, concat({columns, allPageSql}));
    connection->oneCategoryPage = sqlite::prepare(db, concat({columns, oneCategoryPageSql}));
    connection->categoriesWalk = sqlite::prepare(db, concat({selectRecords, categoriesWalkSql}));
    connection->categoriesIndex = sqlite::prepare(db, concat({selectRecords, categoriesIndexSql}));
    connection->trigramCount = sqlite::prepare(db, trigramCountSql);
    connection->trigramPage = sqlite::prepare(db, concat({columns, trigramPageSql}));
    connection->gramCount = sqlite::prepare(db, gramCountSql);
    connection->gramPage = sqlite::prepare(db, concat({columns, gramPageSql}));
    connection->ranksPage = sqlite::prepare(db, ranksPageSql);
    connection->allRanks = sqlite::prepare(db, allRanksSql);
    connection->oneCategoryRanks = sqlite::prepare(db, oneCategoryRanksSql);
    connection->categoriesRanks = sqlite::prepare(db, categoriesRanksSql);
    connection->trigramRanks = sqlite::prepare(db, trigramRanksSql);
    connection->gramRanks = sqlite::prepare(db, gramRanksSql);
    return connection;
}

std::unique_ptr<CatalogueReads> SqliteStore::lease() const
{
    return std::make_unique<Lease>(*this);
}

} // namespace service
