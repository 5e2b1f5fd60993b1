#pragma once

#include <QPoint>

#include <array>
#include <cstdint>
#include <optional>

// Geometry of one redraw of the progress bar, as pure functions of the properties and the
// surface size (pixels, whole numbers given as double). "Rounded" means to the nearest
// integer, ties to the even one (146.5 gives 146, 147.5 gives 148).
namespace qelvo::progressbar {

// `value` rounded into a signed 32-bit integer. Throws OverflowError for NaN or a result
// outside the 32-bit range.
[[nodiscard]] std::int32_t roundedInt32(double value);

// value * 100 / max in double precision; nothing when max is 0 (the division fails).
// The fill is measured from 0: Min takes no part.
[[nodiscard]] std::optional<double> percentOf(std::int32_t value, std::int32_t max) noexcept;

// The filled length along `extent` (the width of a horizontal bar, the height of a vertical
// one): extent * percent / 100, rounded; an empty percent counts as 0. Throws OverflowError
// when the result leaves the 32-bit range.
[[nodiscard]] std::int32_t filledLength(double extent, std::optional<double> percent);

// One area handed to GradientTwoColour: the gradient direction (0 left to right, 1 top to
// bottom), its rectangle as left, top and exclusive right and bottom edges, and the indices
// of its start and end colours in the theme table.
struct GradientArea
{
    std::int32_t direction = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    int fromIndex = 0;
    int toIndex = 0;

    friend bool operator==(const GradientArea &, const GradientArea &) = default;
};

// The two background halves, then (when withFill) the two fill halves, of a bar of
// `orientation` 1 (horizontal: upper and lower halves, split at row H / 2 rounded) or 2
// (vertical: left and right halves, split at column W / 2 rounded; filled from the top).
// Any other orientation gives no areas. Throws OverflowError from the rounding.
struct BarAreas
{
    std::array<GradientArea, 4> areas{};
    int count = 0;
};
[[nodiscard]] BarAreas barAreas(std::int32_t orientation, double width, double height,
                                std::int32_t filled, bool withFill);

// Top-left corner of a text of TW x TH pixels at `alignment` 1 to 9 (left, centre, right
// columns; top, middle, bottom rows) on a W x H surface; (0, 0) for any other alignment.
// All lengths are surface pixels; the margins of the formulas are widget pixels, so they are
// multiplied by `ratio` (surface pixels per widget pixel) before the rounding.
[[nodiscard]] QPoint textOrigin(std::int32_t alignment, double width, double height,
                                double textWidth, double textHeight, double ratio = 1.0);

// The surface pixels of one widget pixel's line: the ratio rounded, at least 1. Used for the
// border's width and the text effects' offsets, so that they keep their look at any ratio
// while staying whole pixels.
[[nodiscard]] std::int32_t strokeWidth(double ratio);

// A length in widget pixels as surface pixels: length * ratio, rounded. Throws OverflowError
// when that leaves the 32-bit range.
[[nodiscard]] std::int32_t scaledLength(std::int32_t length, double ratio);

// One printing of the text by a text effect: the colour it takes and its offset from the
// text origin.
struct TextPass
{
    enum class Colour { Effect, Grey, Text };
    Colour colour = Colour::Text;
    int dx = 0;
    int dy = 0;
};

// The passes of `effect` 1 to 5 in drawing order (the text colour always last), their offsets
// `stroke` pixels long; an empty list for any other effect, which draws no text at all.
struct TextPasses
{
    std::array<TextPass, 5> passes{};
    int count = 0;
};
[[nodiscard]] TextPasses textPasses(std::int32_t effect, int stroke = 1) noexcept;

// The fixed grey of the relief effects (128, 128, 128), never greyed further.
inline constexpr std::int32_t reliefGrey = 0x00808080;

// `base` + `offset` in 32-bit arithmetic. Throws OverflowError when it leaves the range.
[[nodiscard]] std::int32_t checkedAdd(std::int32_t base, std::int32_t offset);

} // namespace qelvo::progressbar
