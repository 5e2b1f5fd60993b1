#pragma once

#include "qelvo/progressbar/control/control_export.h"
#include "qelvo/progressbar/control/stdfont.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace qelvo::progressbar::control {

// One value held by a property bag. Colours travel as their 32-bit integer (0x00BBGGRR).
// A double appears only when a stored number is not a whole 32-bit integer.
using PropertyValue = std::variant<std::int32_t, bool, double, QString, FontRef>;

// Conversions a control applies to what it reads back. Each returns nothing when the value
// cannot become the wanted type, so the reader can skip that one key:
// - int32: from an int32, or from a double rounded to nearest (ties to even) that fits;
//   never from a boolean, a string or a font;
// - bool: from a boolean, or from a number (non-zero is true);
// - string: from a string only;
// - font: from a non-null font object only (the same shared object, not a copy).
QELVO_CONTROL_EXPORT std::optional<std::int32_t> toInt32(const PropertyValue &value);
QELVO_CONTROL_EXPORT std::optional<bool> toBool(const PropertyValue &value);
QELVO_CONTROL_EXPORT std::optional<QString> toString(const PropertyValue &value);
QELVO_CONTROL_EXPORT std::optional<FontRef> toFont(const PropertyValue &value);

// Equality used to omit a value equal to its default: same alternative and equal contents;
// fonts compare by their attributes, and two null fonts are equal.
QELVO_CONTROL_EXPORT bool sameValue(const PropertyValue &a, const PropertyValue &b);

} // namespace qelvo::progressbar::control
