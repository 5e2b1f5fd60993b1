#pragma once

#include "store_error.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace service::postgres {

// Any failure talking to PostgreSQL; the message names the step and the server's reason,
// with its SQLSTATE when the server gave one.
class Error final : public StoreError
{
public:
    explicit Error(const std::string &what, Kind kind = Kind::Fault, std::string state = {})
        : StoreError(what, kind)
        , m_state(std::move(state))
    {
    }

    // The server's SQLSTATE, five characters; empty for a failure the server did not report
    // (a connection lost, a time limit the store ran out of).
    const std::string &state() const { return m_state; }

private:
    std::string m_state;
};

// What a failure the server reported with SQLSTATE `state` means to a reader: a connection
// failure, a shutdown, a lost conflict or a shortage is Retryable; a statement cancelled at
// statement_timeout is TimeLimit; everything else is a Fault.
StoreError::Kind kindOfState(std::string_view state);

struct ConnectionCloser
{
    void operator()(PGconn *connection) const { PQfinish(connection); }
};
struct ResultClearer
{
    void operator()(PGresult *result) const { PQclear(result); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;
using Result = std::unique_ptr<PGresult, ResultClearer>;

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

// Connects to a libpq connection URI. Neither the URI nor the environment variable
// PGPASSWORD may carry a password: libpq reads it from PGPASSFILE or ~/.pgpass, so it never
// stands on a command line, in a process's environment or in a log. Texts go both ways as
// UTF-8. Throws Error.
Connection connect(const std::string &uri);

// The same, giving up at `deadline`: a server that cannot be reached, refuses, or does not
// answer in time gives an Error of kind Unreachable. The connection is left in nonblocking
// mode, for the functions below that take a deadline.
Connection connect(const std::string &uri, Deadline deadline);

// Runs statements without parameters; throws Error unless they succeed.
void exec(PGconn *connection, const std::string &sql);

// Runs one statement with text parameters (none may hold a NUL) and returns its rows.
// Throws Error unless it succeeds.
Result query(PGconn *connection, const std::string &sql,
             std::initializer_list<std::string_view> parameters = {});

// Prepares `sql` under `name` on this connection; throws Error.
void prepare(PGconn *connection, const char *name, const std::string &sql);

// Runs the statement prepared under `name`; throws Error unless it succeeds.
Result run(PGconn *connection, const char *name,
           std::initializer_list<std::string_view> parameters);

// The same three (exec returning the last statement's rows), waiting for the server's answer
// until `deadline` only: past it they throw
// an Error of kind TimeLimit and leave the statement running on the connection
// (PQtransactionStatus PQTRANS_ACTIVE), which is then of no further use. A statement the
// server cancelled for its statement_timeout gives an Error of kind TimeLimit too, and leaves
// the connection ready.
Result exec(PGconn *connection, const std::string &sql, Deadline deadline);
void prepare(PGconn *connection, const char *name, const std::string &sql, Deadline deadline);
Result run(PGconn *connection, const char *name, std::initializer_list<std::string_view> parameters,
           Deadline deadline);
// One statement with text parameters, parsed afresh: for statements whose text is made per
// request.
Result query(PGconn *connection, const std::string &sql, std::span<const std::string> parameters,
             Deadline deadline);

// Field of a result row as text, or as a 64-bit integer; a field that is not a whole number
// in range (null, empty, a fraction, text) throws an Error of kind Fault.
std::string text(const PGresult *result, int row, int column);
std::int64_t integer(const PGresult *result, int row, int column);

// Sends rows in COPY's text format: each row's columns joined by tabs, ended by a line feed.
class CopyIn final
{
public:
    // Starts "COPY <target> FROM STDIN".
    CopyIn(PGconn *connection, const std::string &target);
    void field(std::string_view value);
    void field(std::int64_t value);
    void endRow();
    // Sends what is left and ends the copy; throws Error when the server refused a row.
    void finish();

private:
    void flush();

    PGconn *m_connection;
    std::string m_buffer;
    bool m_rowStarted = false;
};

} // namespace service::postgres
