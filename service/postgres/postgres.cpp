#include "postgres.h"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace service::postgres {

namespace {

std::string serverReason(PGconn *connection)
{
    std::string reason = connection ? PQerrorMessage(connection) : "out of memory";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

Result checked(PGconn *connection, PGresult *raw, std::string_view what)
{
    Result result(raw);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_IN) {
        std::string reason = result ? PQresultErrorMessage(result.get()) : "";
        if (reason.empty())
            reason = serverReason(connection);
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        throw Error(std::string(what) + ": " + reason);
    }
    return result;
}

// Parameter values as libpq takes them: NUL-terminated texts.
struct Parameters
{
    explicit Parameters(std::initializer_list<std::string_view> values)
    {
        for (const std::string_view value : values)
            texts.emplace_back(value);
        for (const std::string &value : texts)
            pointers.push_back(value.c_str());
    }
    int count() const { return static_cast<int>(pointers.size()); }

    std::vector<std::string> texts;
    std::vector<const char *> pointers;
};

} // namespace

Connection connect(const std::string &uri)
{
    char *parseError = nullptr;
    PQconninfoOption *options = PQconninfoParse(uri.c_str(), &parseError);
    if (!options) {
        std::string reason = parseError ? parseError : "cannot read it";
        PQfreemem(parseError);
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        throw Error("not a PostgreSQL connection URI: " + reason);
    }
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

    const char *keywords[] = {"dbname", "client_encoding", "application_name", nullptr};
    const char *values[] = {uri.c_str(), "UTF8", "qelvo-catalogue", nullptr};
    Connection connection(PQconnectdbParams(keywords, values, 1));
    if (!connection || PQstatus(connection.get()) != CONNECTION_OK)
        throw Error("cannot connect to PostgreSQL: " + serverReason(connection.get()));
    // Notices ("schema does not exist, skipping") are no concern of the programs' users.
    PQsetNoticeProcessor(
        connection.get(), [](void *, const char *) {}, nullptr);
    const char *encoding = PQparameterStatus(connection.get(), "server_encoding");
    if (!encoding || std::string_view(encoding) != "UTF8") {
        throw Error("the PostgreSQL database must use the UTF8 encoding, not " +
                    std::string(encoding ? encoding : "an unknown one"));
    }
    return connection;
}

void exec(PGconn *connection, const std::string &sql)
{
    checked(connection, PQexec(connection, sql.c_str()), "cannot run " + sql.substr(0, 60));
}

Result query(PGconn *connection, const std::string &sql,
             std::initializer_list<std::string_view> parameters)
{
    const Parameters values(parameters);
    return checked(connection,
                   PQexecParams(connection, sql.c_str(), values.count(), nullptr,
                                values.pointers.data(), nullptr, nullptr, 0),
                   "query failed");
}

void prepare(PGconn *connection, const char *name, const std::string &sql)
{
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

std::string text(const PGresult *result, int row, int column)
{
    return std::string(PQgetvalue(result, row, column),
                       static_cast<std::size_t>(PQgetlength(result, row, column)));
}

std::int64_t integer(const PGresult *result, int row, int column)
{
    const char *value = PQgetvalue(result, row, column);
    const char *end = value + PQgetlength(result, row, column);
    std::int64_t number = 0;
    std::from_chars(value, end, number);
    return number;
}

CopyIn::CopyIn(PGconn *connection, const std::string &target)
    : m_connection(connection)
{
    checked(connection, PQexec(connection, ("COPY " + target + " FROM STDIN").c_str()),
            "cannot copy into " + target);
}

void CopyIn::field(std::string_view value)
{
    if (m_rowStarted)
        m_buffer.push_back('\t');
    m_rowStarted = true;
    for (const char c : value) {
        switch (c) {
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
    if (m_buffer.size() >= 1 << 20)
        flush();
}

void CopyIn::flush()
{
    if (m_buffer.empty())
        return;
    if (PQputCopyData(m_connection, m_buffer.data(), static_cast<int>(m_buffer.size())) != 1)
        throw Error("copy failed: " + serverReason(m_connection));
    m_buffer.clear();
}

void CopyIn::finish()
{
    flush();
    if (PQputCopyEnd(m_connection, nullptr) != 1)
        throw Error("copy failed: " + serverReason(m_connection));
    checked(m_connection, PQgetResult(m_connection), "copy failed");
    // Drains the end of the command.
    while (Result rest{PQgetResult(m_connection)}) {
    }
}

} // namespace service::postgres
