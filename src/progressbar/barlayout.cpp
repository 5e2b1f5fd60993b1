/*
 * Turns the bar's properties and surface size into whole-pixel geometry without keeping any state.
 * The fill takes three steps: percentOf gives a percentage, filledLength turns it into pixels, and
 * barAreas cuts background and fill into gradient rectangles. Text is placed by textOrigin and
 * drawn in the passes of textPasses. Doubles become integers through roundedInt32, so a size out
 * of range ends in an exception, not a wrapped coordinate.
 */
#include "barlayout.h"

#include "errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qelvo::progressbar {
namespace {

// Offsets here are in units of one stroke, which textPasses scales. Slots beyond the count keep
// their defaults and are not to be drawn.
TextPasses unitPasses(std::int32_t effect) noexcept
{
    using C = TextPass::Colour;
    switch (effect) {
    case 1:
        return {{{{C::Text, 0, 0}}}, 1};
    case 2:
        return {{{{C::Effect, -1, -1}, {C::Grey, 1, 1}, {C::Text, 0, 0}}}, 3};
    case 3:
        // The grey copy sits one pixel left on the same row, not up and left.
        return {{{{C::Effect, 1, 1}, {C::Grey, -1, 0}, {C::Text, 0, 0}}}, 3};
    case 4:
        return {{{{C::Effect, 1, 0},
                  {C::Effect, -1, 0},
                  {C::Effect, 0, -1},
                  {C::Effect, 0, 1},
                  {C::Text, 0, 0}}},
                5};
    case 5:
        return {{{{C::Effect, 1, 1}, {C::Text, 0, 0}}}, 2};
    default:
        return {};
    }
}

} // namespace

std::int32_t roundedInt32(double value)
{
    // nearbyint in the default rounding mode rounds ties to even.
    const double rounded = std::nearbyint(value);
    // The test is negated so that NaN, which fails both comparisons, also throws. It must come
    // before the cast, which is undefined for a value out of range.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max()))
        throw OverflowError("value does not fit a 32-bit integer");
    return static_cast<std::int32_t>(rounded);
}

std::optional<double> percentOf(std::int32_t value, std::int32_t max) noexcept
{
    if (max == 0)
        return std::nullopt;
    // Converting before multiplying keeps value * 100 from overflowing 32 bits. Nothing is
    // clamped: 150 of 100 gives 150.0.
    return static_cast<double>(value) * 100.0 / static_cast<double>(max);
}

std::int32_t filledLength(double extent, std::optional<double> percent)
{
    return roundedInt32(extent * percent.value_or(0.0) / 100.0);
}

BarAreas barAreas(std::int32_t orientation, double width, double height, std::int32_t filled,
                  bool withFill)
{
    BarAreas result;
    const std::int32_t wi = roundedInt32(width);
    const std::int32_t hi = roundedInt32(height);
    // Does no bounds check: each orientation adds at most four areas, the size of the array.
    auto add = [&result](GradientArea area) { result.areas[result.count++] = area; };
    if (orientation == 1) {
        // Both halves share this edge, so they neither overlap nor leave a gap: a height of 25
        // gives 12 rows above and 13 below.
        const std::int32_t h = roundedInt32(height / 2.0);
        add({1, 0, 0, wi, h, 0, 2});
        add({1, 0, h, wi, hi, 4, 6});
        if (withFill) {
            add({1, 0, 0, filled, h, 8, 10});
            add({1, 0, h, filled, hi, 12, 14});
        }
    } else if (orientation == 2) {
        const std::int32_t w = roundedInt32(width / 2.0);
        add({0, 0, 0, w, hi, 0, 2});
        add({0, w, 0, wi, hi, 4, 6});
        if (withFill) {
            add({0, 0, 0, w, filled, 8, 10});
            add({0, w, 0, wi, filled, 12, 14});
        }
    }
    return result;
}

QPoint textOrigin(std::int32_t alignment, double width, double height, double textWidth,
                  double textHeight, double ratio)
{
    // Must precede the division: 0 would otherwise give column 0 and row -1, which the choices
    // below take as bottom left.
    if (alignment < 1 || alignment > 9)
        return {0, 0};
    // For example, 6 gives column 5 / 3 = 1 and row 5 % 3 = 2: centre, bottom.
    const int column = (alignment - 1) / 3; // 0 left, 1 centre, 2 right
    const int row = (alignment - 1) % 3;    // 0 top, 1 middle, 2 bottom
    // Text wider than the surface gets a negative x: width 40, text 50 and ratio 1 give 20 - 25 -
    // 1 = -6 when centred.
    const double x = column == 0   ? 1.0 * ratio
                     : column == 1 ? width / 2.0 - textWidth / 2.0 - 1.0 * ratio
                                   : width - textWidth - 3.0 * ratio;
    const double y = row == 0   ? 0.0
                     : row == 1 ? height / 2.0 - textHeight / 2.0 - 1.0 * ratio
                                : height - textHeight - 1.0 * ratio;
    return {roundedInt32(x), roundedInt32(y)};
}

std::int32_t strokeWidth(double ratio)
{
    // A ratio of 0.4 rounds to 0 and is raised to 1; 2.5 gives 2, the even neighbour.
    return std::max(1, roundedInt32(ratio));
}

std::int32_t scaledLength(std::int32_t length, double ratio)
{
    return roundedInt32(static_cast<double>(length) * ratio);
}

TextPasses textPasses(std::int32_t effect, int stroke) noexcept
{
    TextPasses passes = unitPasses(effect);
    for (TextPass &pass : passes.passes) {
        pass.dx *= stroke;
        pass.dy *= stroke;
    }
    return passes;
}

std::int32_t checkedAdd(std::int32_t base, std::int32_t offset)
{
    std::int32_t result = 0;
    // The builtin reports overflow without performing a signed addition that would be undefined.
    if (__builtin_add_overflow(base, offset, &result))
        throw OverflowError("text position out of the 32-bit range");
    return result;
}

} // namespace qelvo::progressbar
