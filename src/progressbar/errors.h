#pragma once

#include <stdexcept>

namespace qelvo::progressbar {

// An argument outside a routine's domain (a negative count, a non-positive row width).
// Raised before anything is drawn; a redraw step that meets it is skipped.
class RangeError final : public std::range_error
{
public:
    using std::range_error::range_error;
};

// A 32-bit (or 16-bit vertex channel, or byte) result out of range. A redraw step that meets
// it is skipped.
class OverflowError final : public std::overflow_error
{
public:
    using std::overflow_error::overflow_error;
};

} // namespace qelvo::progressbar
