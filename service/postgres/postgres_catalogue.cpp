#include "postgres_catalogue.h"

#include "catalogue_snapshot.h"
#include "postgres.h"
#include "record_rules.h"
#include "text.h"

#include <map>
#include <vector>

namespace service {

namespace {

// Tables without their keys and indexes, which are built once the rows are in. Ranks are
// places in the serving order (servingRank); grams compare byte by byte.
constexpr const char *tables = R"sql(
CREATE SCHEMA catalogue_next;
-- version is raised by every write (running services read the categories again when it
-- moves); next_id is the lowest id an import may give, so that no id is given twice.
CREATE TABLE catalogue_next.state(
    format integer NOT NULL,
    version bigint NOT NULL,
    next_id bigint NOT NULL);
CREATE TABLE catalogue_next.categories(
    id bigint NOT NULL,
    text text NOT NULL,
    record_count bigint NOT NULL);
CREATE TABLE catalogue_next.records(
    rank bigint NOT NULL,
    id bigint NOT NULL,
    category_id bigint NOT NULL,
    title text NOT NULL,
    remark text NOT NULL,
    updated text NOT NULL,
    downloads text NOT NULL);
-- What searches read, apart from the wide records so that they read little: the folded
-- title and remark (searchFold) that the word indexes hold and that words are checked
-- against, walking the ranks for a common text; and the keys of the orders (title_key as
-- titleKey makes it; the category's text), compared byte by byte like SQLite's.
CREATE TABLE catalogue_next.record_keys(
    rank bigint NOT NULL,
    category_id bigint NOT NULL,
    category text COLLATE "C" NOT NULL,
    title_key text COLLATE "C" NOT NULL,
    title_folded text NOT NULL,
    remark_folded text NOT NULL);
-- The distinct single characters and pairs of neighbouring characters of a text, as
-- titleGrams makes them: what the short-word indexes hold.
CREATE FUNCTION catalogue_next.grams(title text) RETURNS text[]
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT coalesce(array_agg(DISTINCT gram), '{}') FROM (
        SELECT substr(title, i, 1) AS gram FROM generate_series(1, length(title)) i
        UNION ALL
        SELECT substr(title, i, 2) FROM generate_series(1, length(title) - 1) i) grams $$;
)sql";

// Title and remark search for three or more characters goes through the trigram index on the
// folded texts; one or two characters through the index of their grams, which
// GIN keeps as compressed lists of rows (a 70th of a table of gram and rank pairs with its
// key); category pages through the category index; orders other than the serving order
// through the indexes of their keys. The B-tree indexes are filled: rows come
// in bulk at their right-hand end, and the catalogue is mostly read.
constexpr const char *indexes = R"sql(
ALTER TABLE catalogue_next.categories ADD PRIMARY KEY (id), ADD UNIQUE (text);
ALTER TABLE catalogue_next.records ADD PRIMARY KEY (rank) WITH (fillfactor = 100),
    ADD UNIQUE (id) WITH (fillfactor = 100),
    ADD FOREIGN KEY (category_id) REFERENCES catalogue_next.categories(id);
ALTER TABLE catalogue_next.record_keys ADD PRIMARY KEY (rank) WITH (fillfactor = 100);
CREATE INDEX records_by_category ON catalogue_next.records(category_id, rank)
    WITH (fillfactor = 100);
CREATE INDEX titles_by_trigram ON catalogue_next.record_keys
    USING gin (title_folded gin_trgm_ops);
CREATE INDEX titles_by_gram ON catalogue_next.record_keys
    USING gin (catalogue_next.grams(title_folded));
CREATE INDEX remarks_by_trigram ON catalogue_next.record_keys
    USING gin (remark_folded gin_trgm_ops);
CREATE INDEX remarks_by_gram ON catalogue_next.record_keys
    USING gin (catalogue_next.grams(remark_folded));
CREATE INDEX keys_by_title ON catalogue_next.record_keys(title_key, rank);
CREATE INDEX keys_by_category ON catalogue_next.record_keys(category, rank);
)sql";

// A transaction that is rolled back unless commit() is reached.
class Transaction final
{
public:
    explicit Transaction(const std::string &uri)
        : m_connection(postgres::connect(uri))
    {
        postgres::exec(db(), "BEGIN");
    }
    ~Transaction()
    {
        if (!m_committed)
            PQclear(PQexec(db(), "ROLLBACK"));
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    PGconn *db() const { return m_connection.get(); }
    void commit()
    {
        postgres::exec(db(), "COMMIT");
        m_committed = true;
    }

private:
    postgres::Connection m_connection;
    bool m_committed = false;
};

// Ends a row of a table that ends with the record's texts as stored, in the order of
// catalogue.records.
void endWithTexts(postgres::CopyIn &copy, const CatalogueRecord &record)
{
    copy.field(std::string_view(record.title));
    copy.field(std::string_view(record.remark));
    copy.field(std::string_view(record.updateTime));
    copy.field(std::string_view(record.downloadField));
    copy.endRow();
}

// Copies `records` with their search keys into the tables of `schema`, one pass over the
// records for each table; `categoryIds` holds the id of every record's category.
void copyRecords(PGconn *db, const std::string &schema, const RecordPasses &records,
                 const std::map<std::string, std::int64_t, std::less<>> &categoryIds)
{
    {
        postgres::CopyIn copy(db, schema + ".records");
        records.forEach([&copy, &categoryIds](const CatalogueRecord &record) {
            copy.field(servingRank(record.updateTime, record.id));
            copy.field(record.id);
            copy.field(categoryIds.find(record.category)->second);
            endWithTexts(copy, record);
        });
        copy.finish();
    }
    postgres::CopyIn copy(db, schema + ".record_keys");
    records.forEach([&copy, &categoryIds](const CatalogueRecord &record) {
        copy.field(servingRank(record.updateTime, record.id));
        copy.field(categoryIds.find(record.category)->second);
        copy.field(std::string_view(record.category));
        copy.field(std::string_view(titleKey(record.title)));
        copy.field(std::string_view(searchFold(record.title)));
        copy.field(std::string_view(searchFold(record.remark)));
        copy.endRow();
    });
    copy.finish();
}

bool hasCatalogue(PGconn *db)
{
    const postgres::Result found =
        postgres::query(db, "SELECT to_regclass('catalogue.state') IS NOT NULL");
    return postgres::text(found.get(), 0, 0) == "t";
}

// The records of each category, the categories in the order they first appear.
struct CategoryCounts
{
    std::vector<std::string> texts;
    std::map<std::string, std::int64_t, std::less<>> counts;
};

CategoryCounts countByCategory(const RecordPasses &records)
{
    CategoryCounts found;
    records.forEach([&found](const CatalogueRecord &record) {
        const auto [place, added] = found.counts.try_emplace(record.category, 0);
        place->second += 1;
        if (added)
            found.texts.push_back(record.category);
    });
    return found;
}

} // namespace

namespace {

// `ask` runs one statement and returns its rows.
template <typename Ask> void checkFormat(const Ask &ask)
{
    const postgres::Result present = ask("SELECT to_regclass('catalogue.state') IS NOT NULL");
    if (postgres::text(present.get(), 0, 0) != "t")
        throw postgres::Error(
            "the database holds no catalogue; write one with qelvo-catalogue-generate");
    const postgres::Result format = ask("SELECT format FROM catalogue.state");
    const std::int64_t found =
        PQntuples(format.get()) == 1 ? postgres::integer(format.get(), 0, 0) : 0;
    if (found >= oldestUpgradablePostgresFormat && found < postgresFormatVersion) {
        throw postgres::Error("the database holds a catalogue of format " + std::to_string(found) +
                              "; rewrite it in format " + std::to_string(postgresFormatVersion) +
                              ", keeping its records, with qelvo-catalogue-import --upgrade");
    }
    if (found != postgresFormatVersion) {
        throw postgres::Error("the database holds no catalogue of format " +
                              std::to_string(postgresFormatVersion) +
                              "; write it again with qelvo-catalogue-generate");
    }
}

} // namespace

void checkPostgresFormat(PGconn *connection)
{
    checkFormat([connection](const char *sql) { return postgres::query(connection, sql); });
}

void checkPostgresFormat(PGconn *connection, std::chrono::steady_clock::time_point deadline)
{
    checkFormat([connection, deadline](const char *sql) {
        return postgres::exec(connection, sql, deadline);
    });
}

void writePostgresCatalogue(const std::string &uri, const RecordPasses &records,
                            std::int64_t nextIdAtLeast)
{
    Transaction transaction(uri);
    PGconn *db = transaction.db();
    postgres::exec(db, "CREATE EXTENSION IF NOT EXISTS pg_trgm");
    postgres::exec(db, "DROP SCHEMA IF EXISTS catalogue_next CASCADE");
    postgres::exec(db, tables);

    // Category ids in order of first appearance in the serving order.
    const CategoryCounts categories = countByCategory(records);
    std::map<std::string, std::int64_t, std::less<>> categoryIds;
    {
        postgres::CopyIn copy(db, "catalogue_next.categories");
        for (const std::string &text : categories.texts) {
            const auto id = static_cast<std::int64_t>(categoryIds.size() + 1);
            categoryIds.emplace(text, id);
            copy.field(id);
            copy.field(std::string_view(text));
            copy.field(categories.counts.find(text)->second);
            copy.endRow();
        }
        copy.finish();
    }
    copyRecords(db, "catalogue_next", records, categoryIds);
    postgres::exec(db, indexes);

    // The new version follows the old one far enough that a running service reads the new
    // categories and tells them from a change to the old catalogue.
    std::int64_t oldVersion = 0;
    if (hasCatalogue(db)) {
        const postgres::Result old =
            postgres::query(db, "SELECT coalesce(max(version), 0) FROM catalogue.state");
        oldVersion = postgres::integer(old.get(), 0, 0);
    }
    const std::string version = std::to_string(oldVersion + newCatalogueVersionStep);
    postgres::query(
        db,
        "INSERT INTO catalogue_next.state(format, version, next_id) "
        "SELECT $1, $2, greatest($3::bigint, coalesce(max(id), 0) + 1) "
        "FROM catalogue_next.records",
        {std::to_string(postgresFormatVersion), version, std::to_string(nextIdAtLeast)});
    postgres::exec(db, "DROP SCHEMA IF EXISTS catalogue CASCADE");
    postgres::exec(db, "ALTER SCHEMA catalogue_next RENAME TO catalogue");
    transaction.commit();
    // Index-only scans need the visibility map; the planner needs the statistics.
    postgres::exec(db, "VACUUM (ANALYZE) catalogue.records");
    postgres::exec(db, "VACUUM (ANALYZE) catalogue.record_keys");
    postgres::exec(db, "VACUUM (ANALYZE) catalogue.categories");
}

CatalogueHeader postgresCatalogueHeader(const std::string &uri)
{
    if (!recordsInPostgresCatalogue(uri))
        throw postgres::Error("the database holds no catalogue");
    const postgres::Connection connection = postgres::connect(uri);
    const postgres::Result state =
        postgres::query(connection.get(), "SELECT format, next_id FROM catalogue.state");
    if (PQntuples(state.get()) != 1)
        throw postgres::Error("the catalogue's state is not one row");
    return {static_cast<int>(postgres::integer(state.get(), 0, 0)),
            postgres::integer(state.get(), 0, 1)};
}

void readPostgresCatalogue(const std::string &uri, const RecordSink &take)
{
    Transaction transaction(uri);
    PGconn *db = transaction.db();
    // A batch at a time: a catalogue of millions of records never sits in memory whole. The
    // records and categories tables have kept their shape since the oldest format read.
    postgres::exec(db, "DECLARE stored_records NO SCROLL CURSOR FOR "
                       "SELECT r.id, c.text, r.title, r.remark, r.updated, r.downloads "
                       "FROM catalogue.records r JOIN catalogue.categories c "
                       "ON c.id = r.category_id ORDER BY r.rank");
    for (;;) {
        const postgres::Result batch = postgres::query(db, "FETCH 10000 FROM stored_records");
        const int rows = PQntuples(batch.get());
        if (rows == 0)
            break;
        for (int row = 0; row < rows; ++row) {
            take({postgres::integer(batch.get(), row, 0), postgres::text(batch.get(), row, 1),
                  postgres::text(batch.get(), row, 2), postgres::text(batch.get(), row, 3),
                  postgres::text(batch.get(), row, 4), postgres::text(batch.get(), row, 5)});
        }
    }
}

std::optional<std::int64_t> recordsInPostgresCatalogue(const std::string &uri)
{
    const postgres::Connection connection = postgres::connect(uri);
    PGconn *db = connection.get();
    const postgres::Result schema =
        postgres::query(db, "SELECT to_regnamespace('catalogue') IS NOT NULL, "
                            "to_regclass('catalogue.state') IS NOT NULL, "
                            "to_regclass('catalogue.records') IS NOT NULL");
    if (postgres::text(schema.get(), 0, 0) != "t")
        return std::nullopt;
    if (postgres::text(schema.get(), 0, 1) != "t" || postgres::text(schema.get(), 0, 2) != "t")
        throw postgres::Error("the schema catalogue of the database holds something that is not "
                              "a catalogue");
    const postgres::Result count = postgres::query(db, "SELECT count(*) FROM catalogue.records");
    return postgres::integer(count.get(), 0, 0);
}

namespace {

// The positions (from 0, in the order read, ascending) of the records equal in every field but
// the id to a record in the catalogue or to one before them among `records`. They are copied
// into a temporary table and compared there, so a file costs one copy and one query, not a
// round trip per record.
std::vector<std::int64_t> equalToStored(PGconn *db, const RecordPasses &records)
{
    postgres::exec(db, R"sql(
CREATE TEMPORARY TABLE incoming(
    position bigint NOT NULL,
    category text COLLATE "C" NOT NULL,
    title_key text COLLATE "C" NOT NULL,
    title text NOT NULL,
    remark text NOT NULL,
    updated text NOT NULL,
    downloads text NOT NULL) ON COMMIT DROP)sql");
    {
        postgres::CopyIn copy(db, "incoming");
        std::int64_t position = 0;
        records.forEach([&copy, &position](const CatalogueRecord &record) {
            copy.field(position++);
            copy.field(std::string_view(record.category));
            copy.field(std::string_view(titleKey(record.title)));
            endWithTexts(copy, record);
        });
        copy.finish();
    }
    postgres::exec(db, "CREATE INDEX ON incoming(title_key, category); ANALYZE incoming");
    const postgres::Result equal = postgres::query(db, R"sql(
SELECT i.position FROM incoming i
WHERE EXISTS (
    SELECT 1 FROM incoming e
    WHERE e.title_key = i.title_key AND e.category = i.category AND e.position < i.position
      AND e.title = i.title AND e.remark = i.remark AND e.updated = i.updated
      AND e.downloads = i.downloads)
   OR EXISTS (
    SELECT 1 FROM catalogue.record_keys k JOIN catalogue.records r ON r.rank = k.rank
    WHERE k.title_key = i.title_key AND k.category = i.category
      AND r.title = i.title AND r.remark = i.remark AND r.updated = i.updated
      AND r.downloads = i.downloads)
ORDER BY i.position)sql");
    std::vector<std::int64_t> positions;
    positions.reserve(static_cast<std::size_t>(PQntuples(equal.get())));
    for (int row = 0; row < PQntuples(equal.get()); ++row)
        positions.push_back(postgres::integer(equal.get(), row, 0));
    return positions;
}

} // namespace

AddedRecords addToPostgresCatalogue(const std::string &uri, const RecordPasses &records)
{
    Transaction transaction(uri);
    PGconn *db = transaction.db();
    checkPostgresFormat(db);
    // One writer at a time: the next one waits here until this one has committed.
    postgres::exec(db, "SELECT version FROM catalogue.state FOR UPDATE");
    const postgres::Result highest = postgres::query(db, "SELECT next_id FROM catalogue.state");
    AddedRecords added;
    added.firstId = postgres::integer(highest.get(), 0, 0);
    const std::vector<std::int64_t> skipped = equalToStored(db, records);
    added.skipped = static_cast<std::int64_t>(skipped.size());
    const NumberedRecords numbered(records, added.firstId, skipped);

    const CategoryCounts categories = countByCategory(numbered);
    if (categories.counts.empty())
        return added;
    std::map<std::string, std::int64_t, std::less<>> categoryIds;
    for (const auto &[text, count] : categories.counts) {
        postgres::query(db,
                        "INSERT INTO catalogue.categories(id, text, record_count) "
                        "SELECT coalesce(max(id), 0) + 1, $1, 0 FROM catalogue.categories "
                        "ON CONFLICT (text) DO NOTHING",
                        {text});
        const postgres::Result id = postgres::query(
            db,
            "UPDATE catalogue.categories SET record_count = record_count + $2 WHERE text = $1 "
            "RETURNING id",
            {text, std::to_string(count)});
        categoryIds.emplace(text, postgres::integer(id.get(), 0, 0));
        added.count += count;
    }
    copyRecords(db, "catalogue", numbered, categoryIds);
    postgres::query(db, "UPDATE catalogue.state SET version = version + 1, next_id = $1",
                    {std::to_string(added.firstId + added.count)});
    transaction.commit();
    return added;
}

std::int64_t removeFromPostgresCatalogue(const std::string &uri, std::span<const std::int64_t> ids)
{
    Transaction transaction(uri);
    PGconn *db = transaction.db();
    checkPostgresFormat(db);
    postgres::exec(db, "SELECT version FROM catalogue.state FOR UPDATE");
    const postgres::Result removed =
        postgres::query(db,
                        "DELETE FROM catalogue.records WHERE id = ANY($1::bigint[]) "
                        "RETURNING rank, category_id",
                        {joinedIds(ids, '{', '}')});
    std::map<std::int64_t, std::int64_t> counts;
    std::vector<std::int64_t> ranks;
    for (int row = 0; row < PQntuples(removed.get()); ++row) {
        ranks.push_back(postgres::integer(removed.get(), row, 0));
        counts[postgres::integer(removed.get(), row, 1)] += 1;
    }
    postgres::query(db, "DELETE FROM catalogue.record_keys WHERE rank = ANY($1::bigint[])",
                    {joinedIds(ranks, '{', '}')});
    for (const auto &[category, count] : counts) {
        postgres::query(db,
                        "UPDATE catalogue.categories SET record_count = record_count - $2 "
                        "WHERE id = $1",
                        {std::to_string(category), std::to_string(count)});
    }
    postgres::exec(db, "UPDATE catalogue.state SET version = version + 1");
    transaction.commit();
    return PQntuples(removed.get());
}

} // namespace service
