/*
 * Answers searches from a catalogue file with pooled read-only connections. The constructor loads
 * the categories and the record count into memory; a search then borrows a connection, works out
 * the total from those figures or a count query, and reads one page of records by rank. Texts of
 * one or two characters use the gram table and longer ones the trigram index, while category texts
 * are matched in memory. Searches may run in parallel: they share the idle list, guarded by
 * m_idleMutex, and otherwise only read the store's members.
 */
#include "catalogue_store.h"

#include "catalogue_file.h"
#include "sqlite.h"
#include "text.h"

#include <string_view>

namespace service {

namespace {

// search() reads these columns by position, 0 to 5, so a change of order here has to be made there
// too. The trailing space separates them from the WHERE that follows.
constexpr std::string_view columns =
    "SELECT id, category_id, title, remark, updated, downloads FROM records ";

// Records are stored under their rank in the serving order (1 = newest), ranks 1..N without
// gaps, and every index yields ranks in ascending order: a page never needs a sort.
constexpr std::string_view allPageSql = "WHERE rank > ?2 ORDER BY rank LIMIT ?1";
// The ids arrive as one JSON array such as [1,3], so a single prepared statement serves however
// many categories match.
constexpr std::string_view categoryPageSql =
    "WHERE category_id IN (SELECT value FROM json_each(?1)) ORDER BY rank LIMIT ?2 OFFSET ?3";
constexpr std::string_view trigramCountSql =
    "SELECT count(*) FROM title_trigrams WHERE title_trigrams MATCH ?1";
// The inner query cuts the page out of the index alone, so only that page's records are fetched.
// The outer ORDER BY is needed as well, because IN passes on no order.
constexpr std::string_view trigramPageSql =
    "WHERE rank IN (SELECT rowid FROM title_trigrams WHERE title_trigrams MATCH ?1 "
    "ORDER BY rowid LIMIT ?2 OFFSET ?3) ORDER BY rank";
// A title has one row per distinct gram, so counting rows counts titles.
constexpr std::string_view gramCountSql = "SELECT count(*) FROM title_grams WHERE gram = ?1";
constexpr std::string_view gramPageSql =
    "WHERE rank IN (SELECT rank FROM title_grams WHERE gram = ?1 "
    "ORDER BY rank LIMIT ?2 OFFSET ?3) ORDER BY rank";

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

    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement;
};

std::int64_t countRows(sqlite3_stmt *statement, std::string_view filter)
{
    // The count is read into the return value before `use` is destroyed and resets the statement;
    // after a reset the column could no longer be read.
    const StatementUse use(statement);
    sqlite::bind(statement, 1, filter);
    if (!sqlite::step(statement))
        return 0;
    return sqlite3_column_int64(statement, 0);
}

} // namespace

struct CatalogueStore::Connection
{
    // Stays the first member: members are destroyed in reverse order, so the statements go before
    // their connection.
    sqlite::Database db;
    sqlite::Statement allPage;
    sqlite::Statement categoryPage;
    sqlite::Statement trigramCount;
    sqlite::Statement trigramPage;
    sqlite::Statement gramCount;
    sqlite::Statement gramPage;
};

// Borrows an idle connection, or opens one when all are in use; gives it back afterwards.
// The pool grows to the number of requests served at once, which the server's thread pool
// bounds.
class CatalogueStore::Lease final
{
public:
    explicit Lease(const CatalogueStore &store)
        : m_store(store)
    {
        {
            // The lock covers only the take from the list. Opening a file happens after it is
            // released, so other requests need not wait for that.
            const std::lock_guard lock(store.m_idleMutex);
            if (!store.m_idle.empty()) {
                m_connection = std::move(store.m_idle.back());
                store.m_idle.pop_back();
            }
        }
        // If opening throws, the constructor does not complete and the destructor does not run, so
        // no null connection reaches the idle list.
        if (!m_connection)
            m_connection = store.openConnection();
    }
    ~Lease()
    {
        const std::lock_guard lock(m_store.m_idleMutex);
        m_store.m_idle.push_back(std::move(m_connection));
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    Connection &operator*() const { return *m_connection; }

private:
    const CatalogueStore &m_store;
    std::unique_ptr<Connection> m_connection;
};

CatalogueStore::CatalogueStore(const std::string &path)
    : m_path(path)
{
    std::unique_ptr<Connection> connection = openConnection();
    sqlite3 *db = connection->db.get();

    // The subquery gives a category without records a count of 0, where a plain join would drop
    // it.
    const sqlite::Statement categories = sqlite::prepare(
        db, "SELECT c.id, c.text, (SELECT count(*) FROM records r WHERE r.category_id = c.id) "
            "FROM categories c ORDER BY c.id");
    while (sqlite::step(categories.get())) {
        Category category;
        category.id = sqlite3_column_int64(categories.get(), 0);
        category.text = sqlite::columnText(categories.get(), 1);
        category.folded = asciiLower(category.text);
        category.count = sqlite3_column_int64(categories.get(), 2);
        // Has to come before the move below, which takes the text out of `category`.
        m_categoryTexts.emplace(category.id, category.text);
        m_categories.push_back(std::move(category));
    }

    const sqlite::Statement count = sqlite::prepare(db, "SELECT count(*) FROM records");
    m_recordCount = sqlite::step(count.get()) ? sqlite3_column_int64(count.get(), 0) : 0;

    // The connection opened for loading becomes the first one in the pool.
    m_idle.push_back(std::move(connection));
}

CatalogueStore::~CatalogueStore() = default;

std::unique_ptr<CatalogueStore::Connection> CatalogueStore::openConnection() const
{
    auto connection = std::make_unique<Connection>();
    // NOMUTEX leaves out SQLite's own locking of the connection, so only one thread may use it at
    // a time. Lease ensures this by taking it off the idle list.
    connection->db = sqlite::open(m_path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    sqlite3 *db = connection->db.get();
    {
        const sqlite::Statement version = sqlite::prepare(db, "PRAGMA user_version");
        // A database whose user_version was never set reports 0 and is refused below like any
        // other format.
        const int format = sqlite::step(version.get()) ? sqlite3_column_int(version.get(), 0) : 0;
        if (format != catalogueFormatVersion) {
            throw sqlite::Error(m_path + " is not a catalogue of format "
                                + std::to_string(catalogueFormatVersion)
                                + "; write it again with qelvo-catalogue-generate");
        }
    }
    // Reads go straight to the mapped file, shared by all connections, so each connection's
    // own page cache can stay small however many connections the workers open.
    sqlite::exec(db, "PRAGMA mmap_size=1073741824; PRAGMA cache_size=-512");

    // Prepared once per connection and reused by every search that borrows it, which saves parsing
    // the SQL for each request.
    connection->allPage = sqlite::prepare(db, concat({columns, allPageSql}));
    connection->categoryPage = sqlite::prepare(db, concat({columns, categoryPageSql}));
    connection->trigramCount = sqlite::prepare(db, trigramCountSql);
    connection->trigramPage = sqlite::prepare(db, concat({columns, trigramPageSql}));
    connection->gramCount = sqlite::prepare(db, gramCountSql);
    connection->gramPage = sqlite::prepare(db, concat({columns, gramPageSql}));
    return connection;
}

ResultPage CatalogueStore::search(const SearchQuery &query, std::int64_t pageSize) const
{
    // What to run once the total is known: the page statement and its bound filter values.
    enum class Kind { All, Category, Trigram, Gram, Nothing };
    Kind kind = Kind::All;
    std::string filter;

    ResultPage result;
    // Declared before any StatementUse in this function, so statements are reset before the
    // connection goes back to the pool.
    Lease lease(*this);
    Connection &connection = *lease;

    // writeCatalogue stores no text holding a NUL, so such a text matches nothing.
    if (query.text.find('\0') != std::string::npos) {
        kind = Kind::Nothing;
    } else if (query.text.empty()) {
        kind = Kind::All;
        result.total = m_recordCount;
    } else if (query.field == SearchField::Category) {
        const std::string folded = asciiLower(query.text);
        // If categories 1 and 3 contain the text and hold 5 and 7 records, the loop leaves ids at
        // [1,3] and the total at 12, with no count query.
        std::string ids = "[";
        std::size_t matched = 0;
        for (const Category &category : m_categories) {
            if (category.folded.find(folded) == std::string::npos)
                continue;
            if (matched++ > 0)
                ids += ',';
            ids += std::to_string(category.id);
            result.total += category.count;
        }
        ids += ']';
        // When every category matches, the filter would exclude nothing, so the cheaper page over
        // all ranks is used. Testing for zero matches first also covers a catalogue without
        // categories, where both comparisons hold.
        kind = matched == 0                    ? Kind::Nothing
               : matched == m_categories.size() ? Kind::All
                                                : Kind::Category;
        filter = std::move(ids);
    } else {
        // Both title indexes hold the titles with ASCII letters lowered.
        filter = asciiLower(query.text);
        // Counts characters, not bytes: two characters of three bytes each still belong to the
        // gram table. The trigram index holds no entry shorter than three characters and could not
        // find them.
        if (codePointCount(filter) >= 3) {
            kind = Kind::Trigram;
            filter = ftsPhrase(filter);
            result.total = countRows(connection.trigramCount.get(), filter);
        } else {
            kind = Kind::Gram;
            result.total = countRows(connection.gramCount.get(), filter);
        }
    }

    // Rounds up: 41 records at 20 per page give 3 pages, and 0 records give 0 pages. `pageSize`
    // must be at least 1.
    result.pageCount = result.total / pageSize + (result.total % pageSize != 0 ? 1 : 0);
    // A page out of range returns no records but keeps the total and page count. This also stops
    // page 1 of an empty result.
    if (kind == Kind::Nothing || query.page < 1 || query.page > result.pageCount)
        return result;
    // Cannot overflow: page <= pageCount, and pageCount * pageSize < total + pageSize.
    const std::int64_t offset = (query.page - 1) * pageSize;

    sqlite3_stmt *statement = kind == Kind::All        ? connection.allPage.get()
                              : kind == Kind::Category ? connection.categoryPage.get()
                              : kind == Kind::Trigram  ? connection.trigramPage.get()
                                                       : connection.gramPage.get();
    const StatementUse use(statement);
    // Ranks have no gaps, so the offset serves as a rank bound: page 3 of 20 has offset 40 and
    // reads ranks 41 to 60 without stepping over earlier rows. This statement also numbers its
    // parameters differently, with the limit first.
    if (kind == Kind::All) {
        sqlite::bind(statement, 1, pageSize);
        sqlite::bind(statement, 2, offset);
    } else {
        sqlite::bind(statement, 1, filter);
        sqlite::bind(statement, 2, pageSize);
        sqlite::bind(statement, 3, offset);
    }

    result.records.reserve(static_cast<std::size_t>(pageSize));
    while (sqlite::step(statement)) {
        CatalogueRecord record;
        record.id = sqlite3_column_int64(statement, 0);
        // The text comes from the map filled by the constructor, which saves a join. An id not
        // found there leaves the category empty.
        const auto category = m_categoryTexts.find(sqlite3_column_int64(statement, 1));
        if (category != m_categoryTexts.end())
            record.category = category->second;
        record.title = sqlite::columnText(statement, 2);
        record.remark = sqlite::columnText(statement, 3);
        record.updateTime = sqlite::columnText(statement, 4);
        record.downloadField = sqlite::columnText(statement, 5);
        result.records.push_back(std::move(record));
    }
    return result;
}

} // namespace service
