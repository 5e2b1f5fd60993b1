#include "progressbar/colourmath.h"

#include "progressbar/errors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// This file is compiled with -ffp-contract=off: step * i + start must be a rounded product
// followed by a rounded sum, never a fused multiply-add.

namespace progressbar {

namespace {

constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();

// Nearest integer, ties to even. std::nearbyint rounds in the current mode, which the program
// never changes from round-to-nearest.
double roundHalfEven(double value) noexcept
{
    return std::nearbyint(value);
}

std::int64_t checkedInt32(std::int64_t value)
{
    if (value < int32Min || value > int32Max)
        throw OverflowError("32-bit overflow in a colour channel");
    return value;
}

// Rounds `value` (|value| < 2^51) to the nearest integer, ties to even, like roundHalfEven but
// without a library call: adding 1.5 * 2^52 pushes the fraction out of the mantissa, and the
// addition itself rounds in the default round-to-nearest-even mode.
inline double roundHalfEvenFast(double value) noexcept
{
    constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52
    return (value + shifter) - shifter;
}

} // namespace

std::int32_t GetRed(std::int32_t colour) noexcept
{
    return colour & 0xFF;
}

std::int32_t GetGreen(std::int32_t colour) noexcept
{
    return (colour & 0xFF00) / 256;
}

std::int32_t GetBlue(std::int32_t colour) noexcept
{
    return (colour & 0xFF0000) / 65536;
}

std::int32_t makeColour(std::int64_t red, std::int64_t green, std::int64_t blue) noexcept
{
    const auto channel = [](std::int64_t c) { return std::clamp<std::int64_t>(c, 0, 255); };
    return static_cast<std::int32_t>(channel(red) + 256 * channel(green) +
                                     65536 * channel(blue));
}

float SafeDivide(std::int32_t numerator, std::int32_t denominator) noexcept
{
    if (numerator == 0 || denominator == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(denominator));
}

void gradientLineInto(std::int32_t count, BgrPixel start, BgrPixel end, std::int64_t first,
                      std::int64_t last, BgrPixel *out)
{
    if (count < 0)
        throw RangeError("GradientLine: negative count");
    // Steps per channel in Red, Green, Blue order; each a float widened to double once.
    const double stepRed = SafeDivide(end.Red - start.Red, count);
    const double stepGreen = SafeDivide(end.Green - start.Green, count);
    const double stepBlue = SafeDivide(end.Blue - start.Blue, count);
    const double startRed = start.Red;
    const double startGreen = start.Green;
    const double startBlue = start.Blue;

    // |step * i + start| stays far below 2^51 (|step| <= 255, i < 2^31), where the fast
    // rounding is exact. Any result outside 0..255 is remembered and reported after the loop,
    // keeping the loop free of branches; the caller gets nothing usable in that case anyway.
    bool outOfRange = false;
    for (std::int64_t i = first; i < last; ++i) {
        const auto index = static_cast<double>(i);
        const double red = roundHalfEvenFast(stepRed * index + startRed);
        const double green = roundHalfEvenFast(stepGreen * index + startGreen);
        const double blue = roundHalfEvenFast(stepBlue * index + startBlue);
        outOfRange |= (red < 0.0) | (red > 255.0) | (green < 0.0) | (green > 255.0) |
                      (blue < 0.0) | (blue > 255.0);
        BgrPixel &pixel = out[i - first];
        pixel.Blue = static_cast<std::uint8_t>(static_cast<std::int64_t>(blue));
        pixel.Green = static_cast<std::uint8_t>(static_cast<std::int64_t>(green));
        pixel.Red = static_cast<std::uint8_t>(static_cast<std::int64_t>(red));
    }
    if (outOfRange)
        throw OverflowError("GradientLine: channel outside 0..255");
}

std::vector<BgrPixel> GradientLine(std::int32_t count, BgrPixel start, BgrPixel end)
{
    if (count < 0)
        throw RangeError("GradientLine: negative count");
    std::vector<BgrPixel> run(static_cast<std::size_t>(count) + 1);
    gradientLineInto(count, start, end, 0, std::int64_t{count} + 1, run.data());
    return run;
}

std::int16_t ToColour16(std::int32_t value)
{
    const std::int32_t field = value < 32768 ? value : value - 65536;
    if (field < std::numeric_limits<std::int16_t>::min() ||
        field > std::numeric_limits<std::int16_t>::max())
        throw OverflowError("ToColour16: value outside the 16-bit field");
    return static_cast<std::int16_t>(field);
}

std::int32_t GreyColour(std::int32_t colour)
{
    // C++ % takes the sign of the dividend, as the formula's mod does.
    const double red = colour % 256;
    const double green = roundHalfEven(static_cast<double>(colour % 65536) / 256.0);
    const double blue = roundHalfEven(static_cast<double>(colour) / 65536.0);
    const double grey = roundHalfEven((red + green + blue) / 3.0);
    const auto level = static_cast<std::int64_t>(grey);
    return makeColour(level, level, level);
}

std::int32_t ShiftColour(std::int32_t colour, std::int32_t amount)
{
    const auto shifted = [amount](std::int64_t channel) {
        const std::int64_t sum = checkedInt32(channel + amount);
        // |INT32_MIN| has no 32-bit value either.
        return checkedInt32(sum < 0 ? -sum : sum);
    };
    const std::int64_t red = shifted(colour % 256);
    const std::int64_t green = shifted((static_cast<std::int64_t>(colour & ~0xFF) / 256) % 256);
    const std::int64_t blue = shifted((colour >> 16) & 0xFF);
    return makeColour(red, green, blue);
}

} // namespace progressbar
