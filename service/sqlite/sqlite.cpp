#include "sqlite.h"

#include <algorithm>
#include <system_error>

namespace service::sqlite {

namespace {

// Failures that another connection may not meet a moment later: a file being written,
// replaced or copied over under the reader, or a machine short of memory or disk.
StoreError::Kind kindOf(int status)
{
    switch (status & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL:
    case SQLITE_SCHEMA:
        return StoreError::Kind::Retryable;
    default:
        return StoreError::Kind::Fault;
    }
}

// Names the file unless `what` does already (a failure of the private spool has none).
[[noreturn]] void fail(sqlite3 *db, std::string_view what)
{
    if (!db)
        throw Error(std::string(what) + ": out of memory", StoreError::Kind::Retryable);
    const char *file = sqlite3_db_filename(db, "main");
    const std::string place =
        file && *file && what.find(file) == std::string_view::npos ? file + std::string(": ") : "";
    throw Error(place + std::string(what) + ": " + sqlite3_errmsg(db),
                kindOf(sqlite3_extended_errcode(db)));
}

} // namespace

Database open(const std::string &path, int flags)
{
    sqlite3 *raw = nullptr;
    const int status = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (status != SQLITE_OK) {
        // "unable to open database file" alone says neither which of the file, its folder or
        // the permissions failed; the system's reason does.
        const int systemError = db ? sqlite3_system_errno(db.get()) : 0;
        if (systemError != 0) {
            throw Error("cannot open " + path + ": " +
                            std::error_code(systemError, std::generic_category()).message(),
                        kindOf(sqlite3_extended_errcode(db.get())));
        }
        fail(db.get(), "cannot open " + path);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    return db;
}

void shareCatalogue(sqlite3 *db, int busyTimeoutMs)
{
    sqlite3_busy_timeout(db, busyTimeoutMs);
    exec(db, "PRAGMA mmap_size=0");
    // Answers with the mode the file is in afterwards, which stays the old one only on a file
    // opened read-only; reading that still works, so it is not a failure.
    const Statement mode = prepare(db, "PRAGMA journal_mode=WAL");
    step(mode.get());
    exec(db, ("PRAGMA journal_size_limit=" + std::to_string(logSizeLimit)).c_str());
}

bool shrinkLog(sqlite3 *db)
{
    sqlite3_busy_timeout(db, 0);
    return sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
           SQLITE_OK;
}

std::string damage(sqlite3 *db)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    const Statement check(raw);
    const int status = sqlite3_step(check.get());
    if (status != SQLITE_ROW)
        return sqlite3_errmsg(db);
    // "*** in database main ***\nPage 5: btreeInitPage() returns error code 11" as one line.
    std::string verdict = columnText(check.get(), 0);
    if (verdict == "ok")
        return {};
    if (const auto lineEnd = verdict.find('\n');
        verdict.starts_with("*** ") && lineEnd != std::string::npos)
        verdict.erase(0, lineEnd + 1);
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    return verdict;
}

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, sql);
}

Statement prepare(sqlite3 *db, std::string_view sql)
{
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &raw, nullptr) != SQLITE_OK)
        fail(db, "cannot prepare " + std::string(sql));
    return Statement(raw);
}

void bind(sqlite3_stmt *statement, int index, std::string_view text)
{
    if (sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        fail(sqlite3_db_handle(statement), "cannot bind a text");
}

void bind(sqlite3_stmt *statement, int index, std::int64_t value)
{
    if (sqlite3_bind_int64(statement, index, value) != SQLITE_OK)
        fail(sqlite3_db_handle(statement), "cannot bind a number");
}

bool step(sqlite3_stmt *statement)
{
    const int status = sqlite3_step(statement);
    if (status == SQLITE_ROW)
        return true;
    if (status == SQLITE_DONE)
        return false;
    // A progress handler stopped the query.
    if ((status & 0xff) == SQLITE_INTERRUPT)
        throw Error("query stopped at its time limit", StoreError::Kind::TimeLimit);
    fail(sqlite3_db_handle(statement), "query failed");
}

void reset(sqlite3_stmt *statement)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

std::string columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    if (!text)
        return {};
    return std::string(reinterpret_cast<const char *>(text), static_cast<std::size_t>(size));
}

} // namespace service::sqlite
