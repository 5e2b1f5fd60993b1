#pragma once

#include <stdexcept>
#include <string>

namespace service {

// Any failure of a catalogue database, whichever kind it is; the message names the step and
// the database's own reason, never a password.
class StoreError : public std::runtime_error
{
public:
    enum class Kind {
        // The database refused a step for a reason that asking again will not mend: a table
        // or column that is not there, data that cannot be read, a statement it rejects. The
        // catalogue or the service is at fault; a request meeting it is answered 500.
        Fault,
        // The step failed this time, and the same step may succeed on another connection a
        // moment later: the connection was lost, the server is shutting down or starting, a
        // transaction lost a conflict, the server ran short of resources. The connection is
        // given up; a request meeting it is answered 503.
        Retryable,
        // A query went on past the store's time limit and was stopped.
        TimeLimit,
        // The database cannot be reached (gone, frozen, refusing connections); the store
        // tries again by itself, a few times a second at most.
        Unreachable,
    };

    explicit StoreError(const std::string &what, Kind kind = Kind::Fault)
        : std::runtime_error(what)
        , m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace service
