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
        // The database refused or failed a step.
        Failed,
        // A query went on past the store's time limit and was stopped.
        TimeLimit,
        // The database cannot be reached (gone, frozen, refusing connections); the store
        // tries again by itself, a few times a second at most.
        Unreachable,
    };

    explicit StoreError(const std::string &what, Kind kind = Kind::Failed)
        : std::runtime_error(what)
        , m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace service
