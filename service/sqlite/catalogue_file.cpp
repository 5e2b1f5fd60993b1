#include "catalogue_file.h"

#include "catalogue_snapshot.h"
#include "record_rules.h"
#include "sqlite.h"
#include "text.h"

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <type_traits>

namespace service {

namespace {

constexpr const char *schema = R"sql(
-- version is raised by every write, so that a running service sees that it must read the
-- categories again; next_id is the lowest id an import may give, so that the id of a removed
-- record is never given again.
CREATE TABLE catalogue_state(version INTEGER NOT NULL, next_id INTEGER NOT NULL);
INSERT INTO catalogue_state(version, next_id) VALUES(1, 1);
CREATE TABLE categories(
    id INTEGER PRIMARY KEY,
    text TEXT NOT NULL UNIQUE,
    record_count INTEGER NOT NULL DEFAULT 0);
-- Records under their place in the serving order (servingRank): ascending ranks go from the
-- newest record to the oldest. Every index below refers to records by rank, so each one
-- yields its matches already in serving order.
CREATE TABLE records(
    rank INTEGER PRIMARY KEY,
    id INTEGER NOT NULL UNIQUE,
    category_id INTEGER NOT NULL REFERENCES categories(id),
    title TEXT NOT NULL,
    remark TEXT NOT NULL,
    updated TEXT NOT NULL,
    downloads TEXT NOT NULL);
-- Title search for three or more characters: trigrams of the folded titles (searchFold)
-- (rowid = rank). A phrase of three or more characters matches exactly the titles
-- that contain it.
CREATE VIRTUAL TABLE title_trigrams USING fts5(
    title, content='', tokenize='trigram case_sensitive 1');
-- Title search for one or two characters: every single character and every pair of
-- neighbouring characters of each folded title.
CREATE TABLE title_grams(
    gram TEXT NOT NULL,
    rank INTEGER NOT NULL,
    PRIMARY KEY(gram, rank)) WITHOUT ROWID;
-- The same two indexes for the remarks.
CREATE VIRTUAL TABLE remark_trigrams USING fts5(
    remark, content='', tokenize='trigram case_sensitive 1');
CREATE TABLE remark_grams(
    gram TEXT NOT NULL,
    rank INTEGER NOT NULL,
    PRIMARY KEY(gram, rank)) WITHOUT ROWID;
-- What searches of several words, scopes and orders read, narrow beside the wide records:
-- the folded title and remark that words are checked against, and the keys of the orders
-- (title_key as titleKey makes it; the category's text).
CREATE TABLE record_keys(
    rank INTEGER PRIMARY KEY,
    category_id INTEGER NOT NULL,
    category TEXT NOT NULL,
    title_key TEXT NOT NULL,
    title TEXT NOT NULL,
    remark TEXT NOT NULL);
)sql";

// How long a writer waits for another writer to finish: imports take turns.
constexpr int writerBusyTimeoutMs = 10000;

// Built after the rows are in, which is much faster than keeping it up to date.
constexpr const char *indexes = R"sql(
CREATE INDEX records_by_category ON records(category_id, rank);
CREATE INDEX keys_by_title ON record_keys(title_key, rank);
CREATE INDEX keys_by_category ON record_keys(category, rank);
ANALYZE;
)sql";

// The statements that add and remove one record with its index entries; shared by the
// full write and by imports, so both store a record the same way.
class RecordWriter final
{
public:
    explicit RecordWriter(sqlite3 *db)
        : m_db(db)
        , m_findCategory(sqlite::prepare(db, "SELECT id FROM categories WHERE text = ?1"))
        , m_addCategory(sqlite::prepare(db, "INSERT INTO categories(text) VALUES(?1)"))
        , m_countCategory(sqlite::prepare(
              db, "UPDATE categories SET record_count = record_count + ?2 WHERE id = ?1"))
        , m_addRecord(sqlite::prepare(
              db, "INSERT INTO records(rank, id, category_id, title, remark, updated, downloads) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)"))
        , m_findRecord(
              sqlite::prepare(db, "SELECT r.rank, r.category_id, k.title, k.remark FROM records r "
                                  "JOIN record_keys k ON k.rank = r.rank WHERE r.id = ?1"))
        , m_removeRecord(sqlite::prepare(db, "DELETE FROM records WHERE rank = ?1"))
        , m_addTrigrams(
              sqlite::prepare(db, "INSERT INTO title_trigrams(rowid, title) VALUES(?1, ?2)"))
        , m_removeTrigrams(
              sqlite::prepare(db, "INSERT INTO title_trigrams(title_trigrams, rowid, title) "
                                  "VALUES('delete', ?1, ?2)"))
        , m_addGram(sqlite::prepare(db, "INSERT INTO title_grams(gram, rank) VALUES(?1, ?2)"))
        , m_removeGram(sqlite::prepare(db, "DELETE FROM title_grams WHERE gram = ?1 AND rank = ?2"))
        , m_addRemarkTrigrams(
              sqlite::prepare(db, "INSERT INTO remark_trigrams(rowid, remark) VALUES(?1, ?2)"))
        , m_removeRemarkTrigrams(
              sqlite::prepare(db, "INSERT INTO remark_trigrams(remark_trigrams, rowid, remark) "
                                  "VALUES('delete', ?1, ?2)"))
        , m_addRemarkGram(
              sqlite::prepare(db, "INSERT INTO remark_grams(gram, rank) VALUES(?1, ?2)"))
        , m_removeRemarkGram(
              sqlite::prepare(db, "DELETE FROM remark_grams WHERE gram = ?1 AND rank = ?2"))
        , m_addKeys(sqlite::prepare(
              db, "INSERT INTO record_keys(rank, category_id, category, title_key, title, remark) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"))
        , m_removeKeys(sqlite::prepare(db, "DELETE FROM record_keys WHERE rank = ?1"))
        , m_findEqual(
              sqlite::prepare(db, "SELECT 1 FROM record_keys k JOIN records r ON r.rank = k.rank "
                                  "WHERE k.title_key = ?1 AND k.category = ?2 AND r.title = ?3 AND "
                                  "r.remark = ?4 AND r.updated = ?5 AND r.downloads = ?6 LIMIT 1"))
    {
    }

    // Whether a record equal to `record` in every field but the id is stored (found through
    // the index of title keys, so one seek per record whatever the catalogue's size).
    bool holdsEqual(const CatalogueRecord &record)
    {
        sqlite3_stmt *find = m_findEqual.get();
        bindAll(find, 1, titleKey(record.title), record.category, record.title, record.remark,
                record.updateTime, record.downloadField);
        const bool found = sqlite::step(find);
        sqlite::reset(find);
        return found;
    }

    // `record` has passed recordFault.
    void add(const CatalogueRecord &record)
    {
        const std::int64_t rank = servingRank(record.updateTime, record.id);
        const std::int64_t category = categoryId(record.category);
        run(m_addRecord.get(), rank, record.id, category, record.title, record.remark,
            record.updateTime, record.downloadField);
        const std::string title = searchFold(record.title);
        const std::string remark = searchFold(record.remark);
        run(m_addKeys.get(), rank, category, record.category, titleKey(record.title), title,
            remark);
        run(m_addTrigrams.get(), rank, title);
        for (const std::string &gram : titleGrams(title))
            run(m_addGram.get(), gram, rank);
        run(m_addRemarkTrigrams.get(), rank, remark);
        for (const std::string &gram : titleGrams(remark))
            run(m_addRemarkGram.get(), gram, rank);
        m_counts[category] += 1;
    }

    // False when there is no record with `id`.
    bool remove(std::int64_t id)
    {
        sqlite3_stmt *find = m_findRecord.get();
        sqlite::bind(find, 1, id);
        const bool found = sqlite::step(find);
        const std::int64_t rank = found ? sqlite3_column_int64(find, 0) : 0;
        const std::int64_t category = found ? sqlite3_column_int64(find, 1) : 0;
        const std::string title = found ? sqlite::columnText(find, 2) : std::string();
        const std::string remark = found ? sqlite::columnText(find, 3) : std::string();
        sqlite::reset(find);
        if (!found)
            return false;
        // A contentless index forgets an entry only when given the text it was made from.
        run(m_removeTrigrams.get(), rank, title);
        for (const std::string &gram : titleGrams(title))
            run(m_removeGram.get(), gram, rank);
        run(m_removeRemarkTrigrams.get(), rank, remark);
        for (const std::string &gram : titleGrams(remark))
            run(m_removeRemarkGram.get(), gram, rank);
        run(m_removeKeys.get(), rank);
        run(m_removeRecord.get(), rank);
        m_counts[category] -= 1;
        return true;
    }

    // Writes the category counts, raises the catalogue's version and keeps the next id
    // above every id given so far.
    void finish()
    {
        for (const auto &[category, change] : m_counts)
            run(m_countCategory.get(), category, change);
        m_counts.clear();
        sqlite::exec(m_db, "UPDATE catalogue_state SET version = version + 1, next_id = "
                           "max(next_id, (SELECT coalesce(max(id), 0) + 1 FROM records))");
    }

private:
    std::int64_t categoryId(const std::string &text)
    {
        sqlite3_stmt *find = m_findCategory.get();
        sqlite::bind(find, 1, text);
        const bool found = sqlite::step(find);
        const std::int64_t id = found ? sqlite3_column_int64(find, 0) : 0;
        sqlite::reset(find);
        if (found)
            return id;
        run(m_addCategory.get(), text);
        return sqlite3_last_insert_rowid(m_db);
    }

    static void bindAll(sqlite3_stmt *, int) {}
    template <typename First, typename... Rest>
    static void bindAll(sqlite3_stmt *statement, int index, const First &first, const Rest &...rest)
    {
        if constexpr (std::is_integral_v<First>)
            sqlite::bind(statement, index, static_cast<std::int64_t>(first));
        else
            sqlite::bind(statement, index, std::string_view(first));
        bindAll(statement, index + 1, rest...);
    }
    template <typename... Values> static void run(sqlite3_stmt *statement, const Values &...values)
    {
        bindAll(statement, 1, values...);
        sqlite::step(statement);
        sqlite::reset(statement);
    }

    sqlite3 *m_db;
    sqlite::Statement m_findCategory;
    sqlite::Statement m_addCategory;
    sqlite::Statement m_countCategory;
    sqlite::Statement m_addRecord;
    sqlite::Statement m_findRecord;
    sqlite::Statement m_removeRecord;
    sqlite::Statement m_addTrigrams;
    sqlite::Statement m_removeTrigrams;
    sqlite::Statement m_addGram;
    sqlite::Statement m_removeGram;
    sqlite::Statement m_addRemarkTrigrams;
    sqlite::Statement m_removeRemarkTrigrams;
    sqlite::Statement m_addRemarkGram;
    sqlite::Statement m_removeRemarkGram;
    sqlite::Statement m_addKeys;
    sqlite::Statement m_removeKeys;
    sqlite::Statement m_findEqual;
    std::map<std::int64_t, std::int64_t> m_counts;
};

void build(const std::string &path, const RecordPasses &records, std::int64_t nextIdAtLeast)
{
    const sqlite::Database db =
        sqlite::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    // The file is private until it is renamed into place: a crash leaves only a stray file.
    // The word tables take every record's characters in turn, so each insert lands on the
    // last page of another character's run: a cache that holds those pages (256 MiB, about
    // a million records' worth) spares writing and reading them again for every record.
    sqlite::exec(db.get(),
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144;");
    sqlite::exec(db.get(), "BEGIN");
    sqlite::exec(db.get(), schema);
    {
        const sqlite::Statement floor =
            sqlite::prepare(db.get(), "UPDATE catalogue_state SET next_id = ?1");
        sqlite::bind(floor.get(), 1, nextIdAtLeast);
        sqlite::step(floor.get());
    }

    // In serving order, so that the rows go in at the end of each table's tree.
    RecordWriter writer(db.get());
    records.forEach([&writer](const CatalogueRecord &record) { writer.add(record); });
    writer.finish();

    sqlite::exec(db.get(), indexes);
    sqlite::exec(db.get(),
                 ("PRAGMA user_version=" + std::to_string(catalogueFormatVersion)).c_str());
    sqlite::exec(db.get(), "COMMIT");
    // Stored in the file, so the catalogue arrives in the mode its readers and writers use.
    sqlite::shareCatalogue(db.get(), writerBusyTimeoutMs);
}

// A read-write connection to an existing catalogue, inside a write transaction that is
// rolled back unless commit() is reached.
class WriteTransaction final
{
public:
    explicit WriteTransaction(const std::string &path)
        : m_db(sqlite::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX))
    {
        // Before anything is written (the write-ahead log's header, into an empty file).
        {
            const sqlite::Statement version = sqlite::prepare(m_db.get(), "PRAGMA user_version");
            const int format =
                sqlite::step(version.get()) ? sqlite3_column_int(version.get(), 0) : 0;
            if (format != catalogueFormatVersion)
                throw sqlite::Error(path + " is not a catalogue of format " +
                                    std::to_string(catalogueFormatVersion));
        }
        sqlite::shareCatalogue(m_db.get(), writerBusyTimeoutMs);
        sqlite::exec(m_db.get(), "BEGIN IMMEDIATE");
    }
    ~WriteTransaction()
    {
        if (!m_committed)
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    sqlite3 *db() const { return m_db.get(); }
    // Commits, then leaves the log short unless a reader still reads it; a running service
    // cuts it then (SqliteStore).
    void commit()
    {
        sqlite::exec(m_db.get(), "COMMIT");
        m_committed = true;
        sqlite::shrinkLog(m_db.get());
    }

private:
    sqlite::Database m_db;
    bool m_committed = false;
};

// Copies the complete catalogue at `source` into the catalogue file at `target` in one write
// transaction of `target` (SQLite's online backup). Readers of `target` go on reading the old
// catalogue until it commits, and nothing but SQLite's own locking touches its files, so no
// reader can ever meet another file under its name, with the log and index of the old one.
void copyInto(const std::string &source, const std::string &target)
{
    const sqlite::Database into = sqlite::open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    sqlite::shareCatalogue(into.get(), writerBusyTimeoutMs);
    // The readers reload their view when the version moves, and a new catalogue starts its
    // own count: it goes on far past the old one, beyond where any imports in between reach.
    std::int64_t oldVersion = 0;
    if (sqlite3_stmt *raw = nullptr;
        sqlite3_prepare_v2(into.get(), "SELECT version FROM catalogue_state", -1, &raw, nullptr) ==
        SQLITE_OK) {
        const sqlite::Statement version(raw);
        oldVersion = sqlite::step(version.get()) ? sqlite3_column_int64(version.get(), 0) : 0;
    }
    const sqlite::Database from = sqlite::open(source, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    const sqlite::Statement raise =
        sqlite::prepare(from.get(), "UPDATE catalogue_state SET version = ?1");
    sqlite::bind(raise.get(), 1, oldVersion + newCatalogueVersionStep);
    sqlite::step(raise.get());

    sqlite3_backup *backup = sqlite3_backup_init(into.get(), "main", from.get(), "main");
    if (!backup)
        throw sqlite::Error("cannot write into " + target + ": " + sqlite3_errmsg(into.get()));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        throw sqlite::Error("cannot write into " + target + ": " + sqlite3_errmsg(into.get()));
    // Leaves the log short when no reader is in the way; otherwise a later writer does it.
    sqlite3_wal_checkpoint_v2(into.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

} // namespace

void writeCatalogue(const std::string &path, const RecordPasses &records,
                    std::int64_t nextIdAtLeast)
{
    const std::string partial = path + ".partial";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    try {
        build(partial, records, nextIdAtLeast);
    } catch (...) {
        std::filesystem::remove(partial, ignored);
        throw;
    }
    if (std::filesystem::exists(path, ignored)) {
        try {
            copyInto(partial, path);
        } catch (...) {
            std::filesystem::remove(partial, ignored);
            throw;
        }
        std::filesystem::remove(partial, ignored);
        return;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("cannot move the catalogue to " + path + ": " + error.message());
    }
}

std::optional<std::int64_t> recordsInCatalogueFile(const std::string &path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error == std::errc::no_such_file_or_directory || (!error && size == 0))
        return std::nullopt;
    if (error)
        throw sqlite::Error("cannot read " + path + ": " + error.message());
    // Opening without SQLITE_OPEN_CREATE and reading only leaves the file as it is.
    const sqlite::Database db = sqlite::open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    int format = 0;
    std::set<std::string> names;
    try {
        const sqlite::Statement version = sqlite::prepare(db.get(), "PRAGMA user_version");
        format = sqlite::step(version.get()) ? sqlite3_column_int(version.get(), 0) : 0;
        const sqlite::Statement tables = sqlite::prepare(
            db.get(), "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
        while (sqlite::step(tables.get()))
            names.emplace(reinterpret_cast<const char *>(sqlite3_column_text(tables.get(), 0)));
    } catch (const sqlite::Error &) {
        // SQLite's own reason ("file is not a database"), without the statement that met it.
        throw sqlite::Error(path + " cannot be read as a catalogue: " + sqlite3_errmsg(db.get()));
    }
    if (names.empty())
        return std::nullopt;
    if (format > catalogueFormatVersion && names.contains("records")) {
        throw sqlite::Error(path + " holds a catalogue of format " + std::to_string(format) +
                            ", newer than these programs' format " +
                            std::to_string(catalogueFormatVersion));
    }
    if (format < 1 || !names.contains("records") || !names.contains("catalogue_state")) {
        std::string list;
        for (const std::string &name : names)
            list += (list.empty() ? "" : ", ") + printableForLog(name);
        throw sqlite::Error(path + " holds a database that is not a catalogue (tables " + list +
                            ")");
    }
    const sqlite::Statement count = sqlite::prepare(db.get(), "SELECT count(*) FROM records");
    sqlite::step(count.get());
    return sqlite3_column_int64(count.get(), 0);
}

CatalogueHeader catalogueFileHeader(const std::string &path)
{
    if (!recordsInCatalogueFile(path))
        throw sqlite::Error(path + " holds no catalogue");
    const sqlite::Database db = sqlite::open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    const sqlite::Statement version = sqlite::prepare(db.get(), "PRAGMA user_version");
    sqlite::step(version.get());
    const sqlite::Statement state =
        sqlite::prepare(db.get(), "SELECT next_id FROM catalogue_state");
    return {sqlite3_column_int(version.get(), 0),
            sqlite::step(state.get()) ? sqlite3_column_int64(state.get(), 0) : 1};
}

void readCatalogueFile(const std::string &path, const RecordSink &take)
{
    const sqlite::Database db = sqlite::open(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    // The records and categories tables have kept their shape since the oldest format read.
    const sqlite::Statement records = sqlite::prepare(
        db.get(), "SELECT r.id, c.text, r.title, r.remark, r.updated, r.downloads "
                  "FROM records r JOIN categories c ON c.id = r.category_id ORDER BY r.rank");
    sqlite3_stmt *row = records.get();
    while (sqlite::step(row)) {
        take({sqlite3_column_int64(row, 0), sqlite::columnText(row, 1), sqlite::columnText(row, 2),
              sqlite::columnText(row, 3), sqlite::columnText(row, 4), sqlite::columnText(row, 5)});
    }
}

AddedRecords addToCatalogue(const std::string &path, const RecordPasses &records)
{
    WriteTransaction transaction(path);
    AddedRecords added;
    {
        const sqlite::Statement highest =
            sqlite::prepare(transaction.db(), "SELECT next_id FROM catalogue_state");
        added.firstId = sqlite::step(highest.get()) ? sqlite3_column_int64(highest.get(), 0) : 1;
    }

    // A record added here is seen by the next one's look-up, so a line repeated in the file
    // is skipped as one already stored.
    RecordWriter writer(transaction.db());
    records.forEach([&writer, &added](const CatalogueRecord &record) {
        if (writer.holdsEqual(record)) {
            ++added.skipped;
            return;
        }
        CatalogueRecord numbered = record;
        numbered.id = added.firstId + added.count;
        checkRecord(numbered);
        writer.add(numbered);
        ++added.count;
    });
    if (added.count == 0)
        return added;
    writer.finish();
    transaction.commit();
    return added;
}

std::int64_t removeFromCatalogue(const std::string &path, std::span<const std::int64_t> ids)
{
    WriteTransaction transaction(path);
    RecordWriter writer(transaction.db());
    std::int64_t removed = 0;
    for (const std::int64_t id : std::set<std::int64_t>(ids.begin(), ids.end()))
        removed += writer.remove(id) ? 1 : 0;
    writer.finish();
    transaction.commit();
    return removed;
}

} // namespace service
