/*
 * Describes the bar's properties in one constant table and looks things up in it. A caller takes
 * the whole table or finds one entry by name, and can then turn a stored number into words through
 * that entry's choices. Entries point into the choice arrays above the table; these have static
 * storage, so the returned spans and pointers stay valid.
 */
#include "propertytable.h"

#include <limits>

namespace qelvo::progressbar {
namespace {

constexpr std::int32_t intMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t colourMax = 0x00FFFFFF;

// Theme 1 to 9 are the built-in palettes, 10 the one derived from the two custom colours.
constexpr PropertyChoice themes[] = {
    {1, u"gold"},    {2, u"lime"}, {3, u"green"}, {4, u"cyan"},          {5, u"blue"},
    {6, u"magenta"}, {7, u"red"},  {8, u"azure"}, {9, u"classic green"}, {10, u"custom"},
};
// 0 stands for every value that draws no text.
constexpr PropertyChoice textStyles[] = {
    {0, u"no text"}, {1, u"value"}, {2, u"percentage"}, {3, u"text"}};
constexpr PropertyChoice orientations[] = {{1, u"horizontal"}, {2, u"vertical"}};
// Numbered down each column: (code - 1) / 3 is the column and the remainder the row, so 8 gives
// column 2, row 1, middle right. The painter's right-to-left mirroring relies on this order.
constexpr PropertyChoice alignments[] = {
    {1, u"top left"},   {2, u"middle left"},   {3, u"bottom left"},
    {4, u"top centre"}, {5, u"middle centre"}, {6, u"bottom centre"},
    {7, u"top right"},  {8, u"middle right"},  {9, u"bottom right"},
};
constexpr PropertyChoice effects[] = {
    {1, u"plain"}, {2, u"raised"}, {3, u"sunken"}, {4, u"outline"}, {5, u"shadow"}};

using K = PropertyKind;
// Max starts at 1 and Min stops one below the largest int, leaving room for minimum < maximum at
// both ends. Choice entries leave their range at 0, 0 and are described by their choices alone.
constexpr PropertyInfo table[] = {
    {"Value", K::Number, 0, intMax, {}, u"Progressbar Value."},
    {"Max", K::Number, 1, intMax, {}, u"Progressbar Max Value."},
    {"Min", K::Number, 0, intMax - 1, {}, u"Progressbar Min Value."},
    {"RoundedValue", K::Number, 0, intMax, {}, u"Progressbar Rounded Corner Value."},
    {"Enabled", K::Switch, 0, 0, {}, u"Progressbar Enabled/Disabled."},
    {"Theme", K::Choice, 0, 0, themes, u"Progressbar Styles."},
    {"TextStyle", K::Choice, 0, 0, textStyles, u"Progressbar Text Style."},
    {"Orientations", K::Choice, 0, 0, orientations, u""},
    {"TextAlignment", K::Choice, 0, 0, alignments, u"Progressbar Text Alignment."},
    {"Text", K::Text, 0, 0, {}, u"Progressbar Text."},
    {"TextEffectColor", K::Colour, 0, colourMax, {}, u"Progressbar Text Effect Color."},
    {"TextEffect", K::Choice, 0, 0, effects, u"Progressbar Text Effect."},
    {"TextForeColor", K::Colour, 0, colourMax, {}, u"Progressbar Text Color."},
    {"TextFont", K::Font, 0, 0, {}, u"Progressbar Text Font."},
    {"PBSCustomeColor1", K::Colour, 0, colourMax, {}, u"Progressbar Style Custome Color 1."},
    {"PBSCustomeColor2", K::Colour, 0, colourMax, {}, u"Progressbar Style Custome Color 2."},
};

} // namespace

std::span<const PropertyInfo> propertyTable() noexcept
{
    return table;
}

const PropertyInfo *findProperty(QAnyStringView name) noexcept
{
    // The comparison is case-sensitive: "value" does not find "Value".
    for (const PropertyInfo &info : table) {
        if (QAnyStringView::equal(QLatin1StringView(info.name), name))
            return &info;
    }
    return nullptr;
}

QString choiceName(const PropertyInfo &info, std::int32_t value)
{
    for (const PropertyChoice &choice : info.choices) {
        if (choice.value == value)
            return QString::fromUtf16(choice.name);
    }
    // Reached for an unlisted value, such as theme 11, and for entries without choices, whose
    // empty span skips the loop.
    return {};
}

} // namespace qelvo::progressbar
