#pragma once

#include <array>
#include <cstdint>

namespace qelvo::progressbar {

// The working palette of one bar: 17 colour values (0x00BBGGRR). Even indices 0-6 are the
// background (two halves, outer edge and middle line each), 8-14 the fill in the same order,
// 16 the border; each odd index repeats the even one before it.
using ThemeTable = std::array<std::int32_t, 17>;

// Loads the palette of `theme` into `colours`: 1 to 9 the built-in palettes, 10 the custom one
// derived with ShiftColour from `customColour2` (background) and `customColour1` (fill and
// border). Any other theme leaves `colours` untouched and returns false. Errors of ShiftColour
// propagate, leaving the entries before the failing one already written.
bool loadThemeTable(ThemeTable &colours, std::int32_t theme, std::int32_t customColour1,
                    std::int32_t customColour2);

} // namespace qelvo::progressbar
