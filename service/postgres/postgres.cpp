/*
 * Runs SQL over libpq and turns its failures into Error objects whose kind tells a caller whether
 * to retry. The blocking functions hand the result of one libpq call to checked(), which either
 * returns it or throws. The overloads with a deadline queue the statement instead and let
 * awaitResult() send it, poll the socket and collect the results; they expect the nonblocking
 * connection that the connect() with a deadline returns. CopyIn escapes and buffers rows for a
 * bulk load, and holds its connection in copy mode from the constructor until finish().
 */
#include "postgres.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <span>
#include <vector>

namespace service::postgres {

namespace {

std::string serverReason(PGconn *connection)
{
    // libpq's messages end in a line feed, which is cut so that the reason can stand inside a
    // longer message. A null connection means libpq could not allocate one, so there is no message
    // to ask for.
    std::string reason = connection ? PQerrorMessage(connection) : "out of memory";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

// A failure without a server's answer: the connection broke, or libpq could not go on.
Error connectionError(PGconn *connection, std::string_view what)
{
    // Only a lost connection is worth another try; with the connection still up, the same call
    // would be expected to fail again.
    const bool broken = !connection || PQstatus(connection) == CONNECTION_BAD;
    return Error(std::string(what) + ": " + serverReason(connection),
                 broken ? StoreError::Kind::Retryable : StoreError::Kind::Fault);
}

// Takes ownership of `raw` at once, so the result is cleared on a throw as well. A null `raw`
// means libpq could not produce a result, and the reason is then on the connection. PGRES_COPY_IN
// passes as success because CopyIn starts its COPY through here.
Result checked(PGconn *connection, PGresult *raw, std::string_view what)
{
    Result result(raw);
    if (!result)
        throw connectionError(connection, what);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN)
        return result;
    std::string reason = PQresultErrorMessage(result.get());
    if (reason.empty())
        reason = serverReason(connection);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    // Errors libpq makes itself (a connection lost mid-answer) carry no state.
    const char *state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    // Without a state there is nothing for kindOfState() to judge, so the connection's status
    // decides between Retryable and Fault.
    if (!state || !*state) {
        const bool broken = !connection || PQstatus(connection) == CONNECTION_BAD;
        throw Error(std::string(what) + ": " + reason,
                    broken ? StoreError::Kind::Retryable : StoreError::Kind::Fault);
    }
    // For example, a failed query with state 40001 gives "query failed: ... (SQLSTATE 40001)" and
    // the kind Retryable.
    throw Error(std::string(what) + ": " + reason + " (SQLSTATE " + state + ")", kindOfState(state),
                state);
}

// Waits until the connection's socket is ready for `events`, or `deadline`; false at the
// deadline.
bool waitForSocket(PGconn *connection, short events, Deadline deadline)
{
    for (;;) {
        // Worked out again on every turn, so an interrupted or capped poll does not extend the
        // wait. The cast drops fractions: with 0.9 ms left the count is 0 and the deadline counts
        // as reached.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd ready{PQsocket(connection), events, 0};
        // poll takes its timeout as an int, so a wait is cut into pieces of at most a minute: a
        // deadline 150 s away takes up to three polls, of 60, 60 and about 30 s.
        const int result = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 60'000)));
        if (result > 0)
            return true;
        if (result < 0 && errno != EINTR)
            return true; // PQconsumeInput or PQflush reports what is wrong
    }
}

[[noreturn]] void noAnswer(std::string_view what)
{
    throw Error(std::string(what) + ": PostgreSQL gave no answer within the time limit",
                StoreError::Kind::TimeLimit);
}

// Sends what libpq still holds of a query and reads every result of it, until `deadline`;
// returns the last result, checked.
Result awaitResult(PGconn *connection, Deadline deadline, std::string_view what)
{
    for (;;) {
        // In nonblocking mode PQflush returns 1 while part of the query is still unsent, and 0
        // once everything is out.
        const int flushed = PQflush(connection);
        if (flushed == 0)
            break;
        if (flushed < 0)
            throw connectionError(connection, what);
        // Waits for input too: a server that is blocked sending to us stops reading, and neither
        // side would move on if its output were not taken in here.
        if (!waitForSocket(connection, POLLOUT | POLLIN, deadline))
            noAnswer(what);
        if (!PQconsumeInput(connection))
            throw connectionError(connection, what);
    }
    // A text of several statements gives one result for each; as long as they succeed, each
    // replaces the one before, so the last statement's rows are returned.
    Result last;
    for (;;) {
        // PQgetResult blocks while libpq is busy, which would ignore the deadline, so it is called
        // only once a whole result has arrived.
        while (PQisBusy(connection)) {
            if (!waitForSocket(connection, POLLIN, deadline))
                noAnswer(what);
            if (!PQconsumeInput(connection))
                throw connectionError(connection, what);
        }
        PGresult *next = PQgetResult(connection);
        // Null marks the end of the command. Reading up to it is what lets the connection take the
        // next statement.
        if (!next)
            break;
        // An error result is kept over a later one: it says what went wrong.
        if (!last || PQresultStatus(last.get()) == PGRES_COMMAND_OK ||
            PQresultStatus(last.get()) == PGRES_TUPLES_OK)
            last.reset(next);
        else
            PQclear(next);
    }
    // If no result came at all, this passes null and checked() throws the connection's error.
    return checked(connection, last.release(), what);
}

// Refuses a password given anywhere but the password file.
void refusePasswords(const std::string &uri)
{
    char *parseError = nullptr;
    PQconninfoOption *options = PQconninfoParse(uri.c_str(), &parseError);
    if (!options) {
        // Copied before the free below, since the text belongs to libpq; it may be null when
        // memory ran out.
        std::string reason = parseError ? parseError : "cannot read it";
        PQfreemem(parseError);
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        throw Error("not a PostgreSQL connection URI: " + reason);
    }
    // Noted in a flag and thrown after the loop, so that the options are freed first. An empty
    // password counts as none.
    bool hasPassword = false;
    for (const PQconninfoOption *option = options; option->keyword; ++option) {
        if (std::string_view(option->keyword) == "password" && option->val && *option->val)
            hasPassword = true;
    }
    PQconninfoFree(options);
    if (hasPassword) {
        throw Error("the database address carries a password; put it in the file named by "
                    "PGPASSFILE or in ~/.pgpass instead");
    }
    // Any process of the same user can read another's environment.
    if (const char *password = std::getenv("PGPASSWORD"); password && *password) {
        throw Error("PGPASSWORD is set; put the password in the file named by PGPASSFILE or "
                    "in ~/.pgpass instead");
    }
}

// What every connection needs once it is up.
void readyConnection(PGconn *connection)
{
    // Notices ("schema does not exist, skipping") are no concern of the programs' users.
    PQsetNoticeProcessor(
        connection, [](void *, const char *) {}, nullptr);
    // The server reports this value while connecting, so reading it costs no round trip. The
    // client_encoding set by connect() governs only the transfer; this checks how the database
    // stores its texts.
    const char *encoding = PQparameterStatus(connection, "server_encoding");
    if (!encoding || std::string_view(encoding) != "UTF8") {
        throw Error("the PostgreSQL database must use the UTF8 encoding, not " +
                    std::string(encoding ? encoding : "an unknown one"));
    }
}

// Matched by position with the `values` arrays in both connect() functions. The URI goes in as
// dbname, which libpq expands because of the final argument 1; the keywords after it override the
// same settings in the URI.
const char *const connectKeywords[] = {"dbname", "client_encoding", "application_name", nullptr};

// Parameter values as libpq takes them: NUL-terminated texts.
struct Parameters
{
    explicit Parameters(std::initializer_list<std::string_view> values)
    {
        // The pointers are taken in a second loop because a growing vector moves its strings, and
        // a short string keeps its characters inside itself, so earlier pointers would dangle.
        for (const std::string_view value : values)
            texts.emplace_back(value);
        for (const std::string &value : texts)
            pointers.push_back(value.c_str());
    }
    explicit Parameters(std::span<const std::string> values)
        : texts(values.begin(), values.end())
    {
        for (const std::string &value : texts)
            pointers.push_back(value.c_str());
    }
    int count() const { return static_cast<int>(pointers.size()); }

    // Owns the characters that `pointers` refers to: the object must outlive the libpq call, and a
    // copy of it would still point into the original's strings.
    std::vector<std::string> texts;
    std::vector<const char *> pointers;
};

} // namespace

StoreError::Kind kindOfState(std::string_view state)
{
    // Class 57 holds both kinds of answer, so its states are compared whole, not by prefix: 57014
    // is TimeLimit, 57P01 Retryable.
    if (state == "57014")
        return StoreError::Kind::TimeLimit;
    // Class 08, connection exception; 57P01 to 57P03, the server shutting down, crashed or
    // still starting; 40001 and 40P01, a transaction that lost to another (on a replica: to
    // the replay of the primary's changes); class 53, insufficient resources.
    const bool retryable = state.starts_with("08") || state == "57P01" || state == "57P02" ||
                           state == "57P03" || state == "40001" || state == "40P01" ||
                           state.starts_with("53");
    // 53300 matches the prefix 53 and is Retryable; 23505, a duplicate key, matches nothing and is
    // a Fault, as is an empty state.
    return retryable ? StoreError::Kind::Retryable : StoreError::Kind::Fault;
}

Connection connect(const std::string &uri)
{
    refusePasswords(uri);
    const char *values[] = {uri.c_str(), "UTF8", "qelvo-catalogue", nullptr};
    Connection connection(PQconnectdbParams(connectKeywords, values, 1));
    // libpq returns an object even for a failed attempt; the Connection closes it when the throw
    // unwinds. The error here keeps the default kind, Fault, where the overload with a deadline
    // gives Unreachable.
    if (!connection || PQstatus(connection.get()) != CONNECTION_OK)
        throw Error("cannot connect to PostgreSQL: " + serverReason(connection.get()));
    readyConnection(connection.get());
    return connection;
}

Connection connect(const std::string &uri, Deadline deadline)
{
    refusePasswords(uri);
    const char *values[] = {uri.c_str(), "UTF8", "qelvo-catalogue", nullptr};
    Connection connection(PQconnectStartParams(connectKeywords, values, 1));
    const auto unreachable = [](const std::string &reason) {
        return Error("cannot connect to PostgreSQL: " + reason, StoreError::Kind::Unreachable);
    };
    if (!connection || PQstatus(connection.get()) == CONNECTION_BAD)
        throw unreachable(serverReason(connection.get()));
    // libpq asks that a connection just started be treated as if its last poll had wanted to
    // write.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (polling != PGRES_POLLING_OK) {
        if (polling == PGRES_POLLING_FAILED)
            throw unreachable(serverReason(connection.get()));
        // The socket is looked up anew on each wait, as libpq may change it between polls, for
        // instance when it tries the next address.
        if (!waitForSocket(connection.get(), polling == PGRES_POLLING_READING ? POLLIN : POLLOUT,
                           deadline))
            throw unreachable("no answer within the time limit");
        polling = PQconnectPoll(connection.get());
    }
    readyConnection(connection.get());
    // Done once the handshake is over; from here the PQsend functions queue what they cannot send,
    // and awaitResult() flushes it.
    if (PQsetnonblocking(connection.get(), 1) != 0)
        throw Error("cannot use the PostgreSQL connection: " + serverReason(connection.get()));
    return connection;
}

void exec(PGconn *connection, const std::string &sql)
{
    // PQexec accepts several statements separated by semicolons, which the schema scripts rely on.
    // The message quotes at most the first 60 characters of the SQL.
    checked(connection, PQexec(connection, sql.c_str()), "cannot run " + sql.substr(0, 60));
}

Result query(PGconn *connection, const std::string &sql,
             std::initializer_list<std::string_view> parameters)
{
    const Parameters values(parameters);
    // Null types leave the server to infer each parameter's type, and the final 0 asks for results
    // as text, the form text() and integer() read.
    return checked(connection,
                   PQexecParams(connection, sql.c_str(), values.count(), nullptr,
                                values.pointers.data(), nullptr, nullptr, 0),
                   "query failed");
}

void prepare(PGconn *connection, const char *name, const std::string &sql)
{
    // With no types given, the server infers them from the statement. The name is known to this
    // session only, so a new connection has to prepare again.
    checked(connection, PQprepare(connection, name, sql.c_str(), 0, nullptr),
            "cannot prepare " + sql);
}

Result run(PGconn *connection, const char *name, std::initializer_list<std::string_view> parameters)
{
    const Parameters values(parameters);
    return checked(connection,
                   PQexecPrepared(connection, name, values.count(), values.pointers.data(), nullptr,
                                  nullptr, 0),
                   "query failed");
}

Result exec(PGconn *connection, const std::string &sql, Deadline deadline)
{
    const std::string what = "cannot run " + sql.substr(0, 60);
    // Also fails while an earlier statement is still running on the connection, as after a
    // TimeLimit error.
    if (!PQsendQuery(connection, sql.c_str()))
        throw connectionError(connection, what);
    return awaitResult(connection, deadline, what);
}

void prepare(PGconn *connection, const char *name, const std::string &sql, Deadline deadline)
{
    const std::string what = "cannot prepare " + sql;
    if (!PQsendPrepare(connection, name, sql.c_str(), 0, nullptr))
        throw connectionError(connection, what);
    awaitResult(connection, deadline, what);
}

Result run(PGconn *connection, const char *name, std::initializer_list<std::string_view> parameters,
           Deadline deadline)
{
    const Parameters values(parameters);
    if (!PQsendQueryPrepared(connection, name, values.count(), values.pointers.data(), nullptr,
                             nullptr, 0))
        throw connectionError(connection, "query failed");
    return awaitResult(connection, deadline, "query failed");
}

Result query(PGconn *connection, const std::string &sql, std::span<const std::string> parameters,
             Deadline deadline)
{
    const Parameters values(parameters);
    // Takes a single statement, unlike the exec() with a deadline, which can send several in one
    // text.
    if (!PQsendQueryParams(connection, sql.c_str(), values.count(), nullptr, values.pointers.data(),
                           nullptr, nullptr, 0))
        throw connectionError(connection, "query failed");
    return awaitResult(connection, deadline, "query failed");
}

std::string text(const PGresult *result, int row, int column)
{
    // A null field has length 0 and comes back as an empty string, so a caller that must tell the
    // two apart has to do so in its SQL.
    return std::string(PQgetvalue(result, row, column),
                       static_cast<std::size_t>(PQgetlength(result, row, column)));
}

std::int64_t integer(const PGresult *result, int row, int column)
{
    const char *value = PQgetvalue(result, row, column);
    const char *end = value + PQgetlength(result, row, column);
    std::int64_t number = 0;
    const auto [stop, error] = std::from_chars(value, end, number);
    // "12.5" stops at the point, short of the end; 9223372036854775808 is out of range; an empty
    // or null field has no digits. Each of them throws rather than passing for a number.
    if (PQgetisnull(result, row, column) || error != std::errc() || stop != end || value == end) {
        throw Error("PostgreSQL answered \"" + std::string(value, end) +
                    "\" where a whole number " + "was expected (row " + std::to_string(row) +
                    ", column " + std::to_string(column) + ")");
    }
    return number;
}

CopyIn::CopyIn(PGconn *connection, const std::string &target)
    : m_connection(connection)
{
    // `target` goes into the SQL as it stands, so it must already be a valid table name.
    // Afterwards the connection takes only copy data until finish() has run.
    checked(connection, PQexec(connection, ("COPY " + target + " FROM STDIN").c_str()),
            "cannot copy into " + target);
}

void CopyIn::field(std::string_view value)
{
    // The tab goes before every field but the first. A flag is needed because the buffer may hold
    // earlier rows and a first field may be empty: "" and then "a" give a tab and "a".
    if (m_rowStarted)
        m_buffer.push_back('\t');
    m_rowStarted = true;
    for (const char c : value) {
        switch (c) {
        // A bare backslash starts an escape in COPY's text format, where \N means null; doubled,
        // the two characters \N arrive as ordinary text.
        case '\\':
            m_buffer += "\\\\";
            break;
        case '\t':
            m_buffer += "\\t";
            break;
        case '\n':
            m_buffer += "\\n";
            break;
        case '\r':
            m_buffer += "\\r";
            break;
        default:
            m_buffer.push_back(c);
        }
    }
}

void CopyIn::field(std::int64_t value)
{
    field(std::string_view(std::to_string(value)));
}

void CopyIn::endRow()
{
    m_buffer.push_back('\n');
    m_rowStarted = false;
    // Sends about 1 MiB at a time (1 << 20 is 1,048,576 bytes), which bounds the memory used and
    // keeps chunks made of ordinary rows well within the int length flush() passes.
    if (m_buffer.size() >= 1 << 20)
        flush();
}

void CopyIn::flush()
{
    if (m_buffer.empty())
        return;
    // Expects a blocking connection: in nonblocking mode libpq may return 0 for data it could not
    // queue, and that would be thrown as a failure here.
    if (PQputCopyData(m_connection, m_buffer.data(), static_cast<int>(m_buffer.size())) != 1)
        throw Error("copy failed: " + serverReason(m_connection));
    m_buffer.clear();
}

void CopyIn::finish()
{
    flush();
    // A null message ends the copy normally; a text would make the server abandon it.
    if (PQputCopyEnd(m_connection, nullptr) != 1)
        throw Error("copy failed: " + serverReason(m_connection));
    // The server's verdict on the rows arrives here, so a malformed or refused row can surface
    // long after the field() calls that wrote it.
    checked(m_connection, PQgetResult(m_connection), "copy failed");
    // Drains the end of the command.
    while (Result rest{PQgetResult(m_connection)}) {
    }
}

} // namespace service::postgres
