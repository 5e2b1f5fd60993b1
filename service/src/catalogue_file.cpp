/*
 * Builds a new SQLite catalogue beside the target path and renames it into place. The build sorts
 * the records newest first and numbers them from 1, and this rank is the key that the record rows
 * and both title indexes share. Rows, indexes and format version go in within one transaction,
 * with the journal off, so a failed build is not rolled back but its partial file is deleted. The
 * rename comes last, after the build's connection has closed.
 */
#include "catalogue_file.h"

#include "sqlite.h"
#include "text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace service {

namespace {

// The trigram table is contentless (content=''): it can yield matching rowids but not titles, so a
// search reads the rows from records by rank. In title_grams the primary key is the table itself,
// which keeps the ranks of one gram together in ascending order.
constexpr const char *schema = R"sql(
CREATE TABLE categories(
    id INTEGER PRIMARY KEY,
    text TEXT NOT NULL UNIQUE);
-- Records under their place in the serving order: rank 1 is the newest (latest update time,
-- then highest id). Every index below refers to records by rank, so each one yields its
-- matches already in serving order, and a page is a range of ranks.
CREATE TABLE records(
    rank INTEGER PRIMARY KEY,
    id INTEGER NOT NULL UNIQUE,
    category_id INTEGER NOT NULL REFERENCES categories(id),
    title TEXT NOT NULL,
    remark TEXT NOT NULL,
    updated TEXT NOT NULL,
    downloads TEXT NOT NULL);
-- Title search for three or more characters: trigrams of the titles with ASCII letters
-- lowered (rowid = rank). A phrase of three or more characters matches exactly the titles
-- that contain it.
CREATE VIRTUAL TABLE title_trigrams USING fts5(
    title, content='', tokenize='trigram case_sensitive 1');
-- Title search for one or two characters: every single character and every pair of
-- neighbouring characters of each title, ASCII letters lowered.
CREATE TABLE title_grams(
    gram TEXT NOT NULL,
    rank INTEGER NOT NULL,
    PRIMARY KEY(gram, rank)) WITHOUT ROWID;
)sql";

// Built after the rows are in, which is much faster than keeping it up to date.
constexpr const char *indexes = R"sql(
CREATE INDEX records_by_category ON records(category_id, rank);
ANALYZE;
)sql";

// Code points of `utf8` as byte ranges.
std::vector<std::string_view> codePoints(std::string_view utf8)
{
    // A code point ends before the next byte that is not a continuation byte (10xxxxxx), or at the
    // end of the text. For the bytes 61 C3 A9 this gives one view of 1 byte and one of 2. The
    // views point into `utf8`, so its text must outlive them; empty input gives no views.
    std::vector<std::string_view> points;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= utf8.size(); ++i) {
        // The end test comes first because utf8[i] must not be read at i == size.
        if (i == utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0U) != 0x80U) {
            points.push_back(utf8.substr(start, i - start));
            start = i;
        }
    }
    return points;
}

// `folded`: a title with ASCII letters lowered.
std::set<std::string> titleGrams(std::string_view folded)
{
    const std::vector<std::string_view> points = codePoints(folded);
    // A set, because a title can repeat a gram while the key (gram, rank) admits it once: "aba"
    // gives a, ab, b and ba.
    std::set<std::string> grams;
    for (std::size_t i = 0; i < points.size(); ++i) {
        grams.emplace(points[i]);
        if (i + 1 < points.size())
            grams.emplace(std::string(points[i]) + std::string(points[i + 1]));
    }
    return grams;
}

void build(const std::string &path, std::span<const CatalogueRecord> records)
{
    // Declared before the statements, so they are destroyed before the connection they belong to.
    const sqlite::Database db =
        sqlite::open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    // The file is private until it is renamed into place: a crash leaves only a stray file.
    sqlite::exec(db.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    sqlite::exec(db.get(), "BEGIN");
    sqlite::exec(db.get(), schema);

    const sqlite::Statement addCategory =
        sqlite::prepare(db.get(), "INSERT INTO categories(id, text) VALUES(?1, ?2)");
    const sqlite::Statement addRecord = sqlite::prepare(
        db.get(), "INSERT INTO records(rank, id, category_id, title, remark, updated, downloads) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    const sqlite::Statement addTrigrams =
        sqlite::prepare(db.get(), "INSERT INTO title_trigrams(rowid, title) VALUES(?1, ?2)");
    const sqlite::Statement addGram =
        sqlite::prepare(db.get(), "INSERT INTO title_grams(gram, rank) VALUES(?1, ?2)");

    std::vector<const CatalogueRecord *> order;
    order.reserve(records.size());
    for (const CatalogueRecord &record : records)
        order.push_back(&record);
    // Times compare as strings, so their text order has to be their time order. Equal times fall
    // back to the higher id, which makes the ranks independent of the input order.
    std::sort(order.begin(), order.end(), [](const CatalogueRecord *a, const CatalogueRecord *b) {
        return a->updateTime != b->updateTime ? a->updateTime > b->updateTime : a->id > b->id;
    });

    std::map<std::string, std::int64_t, std::less<>> categoryIds;
    std::int64_t rank = 0;
    for (const CatalogueRecord *record : order) {
        ++rank;
        for (const std::string *text : {&record->category, &record->title, &record->remark,
                                        &record->updateTime, &record->downloadField}) {
            // CatalogueStore::search relies on this check: it answers a text holding a NUL with no
            // matches, without asking the database.
            if (text->find('\0') != std::string::npos)
                throw std::runtime_error("record " + std::to_string(record->id)
                                         + " holds a NUL character");
        }
        // Categories get ids 1, 2, 3 and so on as they first appear in serving order. The row is
        // added before the record that refers to it.
        auto category = categoryIds.find(record->category);
        if (category == categoryIds.end()) {
            const auto id = static_cast<std::int64_t>(categoryIds.size()) + 1;
            category = categoryIds.emplace(record->category, id).first;
            sqlite::bind(addCategory.get(), 1, id);
            sqlite::bind(addCategory.get(), 2, record->category);
            sqlite::step(addCategory.get());
            sqlite::reset(addCategory.get());
        }
        sqlite::bind(addRecord.get(), 1, rank);
        sqlite::bind(addRecord.get(), 2, record->id);
        sqlite::bind(addRecord.get(), 3, category->second);
        sqlite::bind(addRecord.get(), 4, record->title);
        sqlite::bind(addRecord.get(), 5, record->remark);
        sqlite::bind(addRecord.get(), 6, record->updateTime);
        sqlite::bind(addRecord.get(), 7, record->downloadField);
        sqlite::step(addRecord.get());
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so each
        // insert ends with a reset.
        sqlite::reset(addRecord.get());

        const std::string folded = asciiLower(record->title);
        sqlite::bind(addTrigrams.get(), 1, rank);
        sqlite::bind(addTrigrams.get(), 2, folded);
        sqlite::step(addTrigrams.get());
        sqlite::reset(addTrigrams.get());
        for (const std::string &gram : titleGrams(folded)) {
            sqlite::bind(addGram.get(), 1, gram);
            sqlite::bind(addGram.get(), 2, rank);
            sqlite::step(addGram.get());
            sqlite::reset(addGram.get());
        }
    }

    sqlite::exec(db.get(), indexes);
    sqlite::exec(db.get(),
                 ("PRAGMA user_version=" + std::to_string(catalogueFormatVersion)).c_str());
    sqlite::exec(db.get(), "COMMIT");
}

} // namespace

void writeCatalogue(const std::string &path, std::span<const CatalogueRecord> records)
{
    const std::string partial = path + ".partial";
    std::error_code ignored;
    // A file left by an interrupted run would already hold tables, and the CREATE TABLE statements
    // would fail on it.
    std::filesystem::remove(partial, ignored);
    try {
        build(partial, records);
    } catch (...) {
        // A failed removal is ignored, so the caller gets the exception that stopped the build.
        std::filesystem::remove(partial, ignored);
        throw;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error("cannot move the catalogue to " + path + ": " + error.message());
    }
}

} // namespace service
