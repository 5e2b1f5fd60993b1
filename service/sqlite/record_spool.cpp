#include "record_spool.h"

#include <stdexcept>

namespace service {

namespace {

constexpr const char *columns = "rank, id, category, title, remark, updated, downloads";

} // namespace

// An empty name gives a private database in a temporary file. One transaction for the
// whole spool, without a journal: the spool is thrown away whole when anything fails.
RecordSpool::RecordSpool()
    : m_db(sqlite::open("", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX))
{
    sqlite::exec(m_db.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
                             "PRAGMA temp_store=FILE; BEGIN");
    // Rows in the order they were added (the rowid).
    sqlite::exec(m_db.get(), "CREATE TABLE spool(rank INTEGER, id INTEGER, category TEXT, "
                             "title TEXT, remark TEXT, updated TEXT, downloads TEXT)");
    m_insert = sqlite::prepare(m_db.get(), std::string("INSERT INTO spool(") + columns +
                                               ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
}

void RecordSpool::add(const CatalogueRecord &record, std::optional<std::int64_t> rank)
{
    sqlite3_stmt *insert = m_insert.get();
    if (rank)
        sqlite::bind(insert, 1, *rank);
    else
        sqlite3_bind_null(insert, 1);
    sqlite::bind(insert, 2, record.id);
    sqlite::bind(insert, 3, record.category);
    sqlite::bind(insert, 4, record.title);
    sqlite::bind(insert, 5, record.remark);
    sqlite::bind(insert, 6, record.updateTime);
    sqlite::bind(insert, 7, record.downloadField);
    sqlite::step(insert);
    sqlite::reset(insert);
    ++m_size;
}

void RecordSpool::sortForServing()
{
    // SQLite sorts in bounded memory, spilling to temporary files, both to find an id given
    // twice and to build the index; the rows stay where they are, so the spool takes little
    // more room than the records.
    const sqlite::Statement twice = sqlite::prepare(
        m_db.get(), "SELECT id FROM spool GROUP BY id HAVING count(*) > 1 ORDER BY id LIMIT 1");
    if (sqlite::step(twice.get()))
        throw std::runtime_error(
            "record id " + std::to_string(sqlite3_column_int64(twice.get(), 0)) + " is used twice");
    sqlite::exec(m_db.get(), "CREATE INDEX spool_by_rank ON spool(rank)");
    m_order = "rank";
}

void RecordSpool::forEach(const RecordSink &visit) const
{
    const sqlite::Statement read = sqlite::prepare(
        m_db.get(), std::string("SELECT ") + columns + " FROM spool ORDER BY " + m_order);
    CatalogueRecord record;
    while (sqlite::step(read.get())) {
        record.id = sqlite3_column_int64(read.get(), 1);
        record.category = sqlite::columnText(read.get(), 2);
        record.title = sqlite::columnText(read.get(), 3);
        record.remark = sqlite::columnText(read.get(), 4);
        record.updateTime = sqlite::columnText(read.get(), 5);
        record.downloadField = sqlite::columnText(read.get(), 6);
        visit(record);
    }
}

} // namespace service
