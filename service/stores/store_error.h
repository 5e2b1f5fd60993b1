#pragma once

#include <stdexcept>

namespace service {

// Any failure of a catalogue database, whichever kind it is; the message names the step and
// the database's own reason, never a password.
class StoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace service
