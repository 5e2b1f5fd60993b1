#pragma once

#include "store_error.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace service::sqlite {

// Any failure of the database layer; the message names the step and SQLite's own reason.
class Error final : public StoreError
{
public:
    using StoreError::StoreError;
};

struct DatabaseCloser
{
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Opens `path` with the SQLITE_OPEN_* `flags`; throws Error.
Database open(const std::string &path, int flags);

// Readies a connection to a catalogue file for sharing it with other connections and
// processes; every reader and writer of a catalogue calls it right after opening.
// - It waits up to `busyTimeoutMs` for a lock another connection holds, so writers take turns.
// - It reads with ordinary file I/O: with a memory map, a file cut short or copied over while
//   mapped ends the whole process with SIGBUS.
// - It keeps the file in write-ahead-log mode: readers then never wait for a writer, and a
//   writer that dies leaves only uncommitted frames in the log, which every reader ignores.
//   A rollback journal that a writer left behind in the older mode is rolled back first,
//   which needs a connection that may write; on a file the process may not write, the file
//   stays in the mode it has.
// - A writer that starts the log afresh cuts it to logSizeLimit.
// Throws Error.
void shareCatalogue(sqlite3 *db, int busyTimeoutMs);

// How large a catalogue's write-ahead log may stay once its frames are in the file.
inline constexpr std::int64_t logSizeLimit = std::int64_t{4} << 20;

// Copies the write-ahead log's frames into the file and cuts the log to nothing, without
// waiting for anyone: while a reader still reads frames of the log or a writer writes, it goes
// as far as it can and returns false, to be tried again later. Readers are never held up (a
// reader that starts meanwhile reads the file). Leaves `db` without a busy timeout.
bool shrinkLog(sqlite3 *db);

// Why the database behind `db` is damaged, as SQLite's quick_check finds it (every page of
// every table and index read, its structure and cells checked, without matching each index
// entry against its row), or empty when it is whole. It reads the whole file once.
std::string damage(sqlite3 *db);

// Runs one or more statements that take no parameters and return nothing of interest.
void exec(sqlite3 *db, const char *sql);

Statement prepare(sqlite3 *db, std::string_view sql);

// Binding helpers; `index` is 1-based as in SQLite. Text is copied by SQLite.
void bind(sqlite3_stmt *statement, int index, std::string_view text);
void bind(sqlite3_stmt *statement, int index, std::int64_t value);

// Steps once: true for a row, false when done; throws Error otherwise, of kind TimeLimit when
// a progress handler stopped the statement.
bool step(sqlite3_stmt *statement);

// Makes a prepared statement ready for its next use.
void reset(sqlite3_stmt *statement);

std::string columnText(sqlite3_stmt *statement, int column);

} // namespace service::sqlite
