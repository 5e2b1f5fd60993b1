/*
 * Reads a variant property value as a number, flag, string or font, and compares two values. Each
 * reader tries the types it accepts in turn and gives an empty optional for the rest, so a caller
 * can tell a wrong type from a real zero, false or empty text.
 */
#include "qelvo/progressbar/control/propertyvalue.h"

#include <cmath>
#include <limits>

namespace qelvo::progressbar::control {

std::optional<std::int32_t> toInt32(const PropertyValue &value)
{
    if (const auto *i = std::get_if<std::int32_t>(&value))
        return *i;
    if (const auto *d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d))
            return std::nullopt;
        const double rounded = std::nearbyint(*d); // the default mode rounds ties to even
        // Tested after rounding and before the cast, because casting an out-of-range double is
        // undefined: 2147483647.4 rounds to 2147483647 and passes, 2147483647.5 rounds to
        // 2147483648 and gives nullopt.
        if (rounded < std::numeric_limits<std::int32_t>::min() ||
            rounded > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(rounded);
    }
    return std::nullopt;
}

std::optional<bool> toBool(const PropertyValue &value)
{
    if (const auto *b = std::get_if<bool>(&value))
        return *b;
    if (const auto *i = std::get_if<std::int32_t>(&value))
        return *i != 0;
    if (const auto *d = std::get_if<double>(&value)) {
        if (std::isnan(*d))
            return std::nullopt;
        return *d != 0.0;
    }
    return std::nullopt;
}

std::optional<QString> toString(const PropertyValue &value)
{
    if (const auto *s = std::get_if<QString>(&value))
        return *s;
    return std::nullopt;
}

std::optional<FontRef> toFont(const PropertyValue &value)
{
    if (const auto *f = std::get_if<FontRef>(&value); f && *f)
        return *f;
    return std::nullopt;
}

bool sameValue(const PropertyValue &a, const PropertyValue &b)
{
    if (a.index() != b.index())
        return false;
    // Fonts are compared through their pointers, so separate objects with equal contents match;
    // two nulls match too.
    if (const auto *fa = std::get_if<FontRef>(&a)) {
        const auto &fb = std::get<FontRef>(b);
        if (!*fa || !fb)
            return !*fa && !fb;
        return **fa == *fb;
    }
    return a == b;
}

} // namespace qelvo::progressbar::control
