#pragma once

#include <QAnyStringView>
#include <QString>

#include <cstdint>
#include <span>

// What the ProgressBar's sixteen properties are, for whoever edits them (the gallery's editor,
// the Qt Designer plugin): the one place that says which property is a colour, which a choice
// among named values and which a number in a range, with the help text of each. The values
// themselves stay plain ints, bools, strings and fonts; this only describes them.
namespace qelvo::progressbar {

enum class PropertyKind {
    Number, // an int; an editor offers minimum..maximum (the setter still accepts any int)
    Colour, // an int colour value 0x00BBGGRR
    Choice, // an int with named values; other values are stored and drawn as documented
    Text,   // a string
    Font,   // the font object, seen as a QFont
    Switch, // a bool
};

struct PropertyChoice
{
    std::int32_t value = 0;
    const char16_t *name = u""; // a short English name, shown beside the number
};

struct PropertyInfo
{
    const char *name = ""; // the Q_PROPERTY's name, also its saved key
    PropertyKind kind = PropertyKind::Number;
    std::int32_t minimum = 0; // Number and Colour: the range an editor offers
    std::int32_t maximum = 0;
    std::span<const PropertyChoice> choices; // Choice: the named values, in order
    const char16_t *help = u"";              // help text for property browsers; empty for none
};

// The sixteen properties in the order of the control's interface.
[[nodiscard]] std::span<const PropertyInfo> propertyTable() noexcept;

// The entry of `name`, or null when the bar has no such property.
[[nodiscard]] const PropertyInfo *findProperty(QAnyStringView name) noexcept;

// The name of `value` among the choices of `info`; empty when it has none.
[[nodiscard]] QString choiceName(const PropertyInfo &info, std::int32_t value);

} // namespace qelvo::progressbar
