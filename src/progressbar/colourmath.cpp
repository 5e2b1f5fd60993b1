#include "colourmath.h"

#include "errors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// This file is compiled with -ffp-contract=off: step * i + start must be a rounded product
// followed by a rounded sum, never a fused multiply-add.

namespace qelvo::progressbar {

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
    return static_cast<std::int32_t>(channel(red) + 256 * channel(green) + 65536 * channel(blue));
}

float SafeDivide(std::int32_t numerator, std::int32_t denominator) noexcept
{
    if (numerator == 0 || denominator == 0)
        return 0.0f;
    return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(denominator));
}

namespace {

// Pixels are computed per channel in chunks of this many, so that each channel's arithmetic is
// one straight loop over doubles that the compiler vectorises.
constexpr std::int64_t chunkSize = 256;

// Channel values step * (first + j) + start, rounded, for j in 0..n-1 (0 < n <= chunkSize),
// into out[j]; returns false when a value lies outside 0..255. |step * i + start| stays far
// below 2^51 (|step| <= 255, i < 2^31), where roundHalfEvenFast is exact. The values are
// monotonic in j (a product, a sum and the rounding all are), so the ends bound the chunk.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
// Twice the lanes where the processor has them; the arithmetic is the same IEEE double
// arithmetic (no fused multiply-add: this file is built with -ffp-contract=off).
__attribute__((target_clones("avx2", "default")))
#endif
bool channelChunk(double step, double start, double first, int n, std::int32_t *out)
{
    for (int j = 0; j < n; ++j)
        out[j] = static_cast<std::int32_t>(
            roundHalfEvenFast(step * (first + static_cast<double>(j)) + start));
    const auto inRange = [](std::int32_t value) { return value >= 0 && value <= 255; };
    return inRange(out[0]) && inRange(out[n - 1]);
}

} // namespace

void gradientLineInto(std::int32_t count, BgrPixel start, BgrPixel end, std::int64_t first,
                      std::int64_t last, BgrPixel *out)
{
    if (count < 0)
        throw RangeError("GradientLine: negative count");
    // Steps per channel in Red, Green, Blue order; each a float widened to double once.
    const double stepRed = SafeDivide(end.Red - start.Red, count);
    const double stepGreen = SafeDivide(end.Green - start.Green, count);
    const double stepBlue = SafeDivide(end.Blue - start.Blue, count);

    std::int32_t red[chunkSize];
    std::int32_t green[chunkSize];
    std::int32_t blue[chunkSize];
    for (std::int64_t from = first; from < last; from += chunkSize) {
        const auto n = static_cast<int>(std::min(chunkSize, last - from));
        const auto index = static_cast<double>(from);
        bool inRange = channelChunk(stepRed, start.Red, index, n, red);
        inRange &= channelChunk(stepGreen, start.Green, index, n, green);
        inRange &= channelChunk(stepBlue, start.Blue, index, n, blue);
        if (!inRange)
            throw OverflowError("GradientLine: channel outside 0..255");
        BgrPixel *chunk = out + (from - first);
        for (int j = 0; j < n; ++j) {
            chunk[j].Blue = static_cast<std::uint8_t>(blue[j]);
            chunk[j].Green = static_cast<std::uint8_t>(green[j]);
            chunk[j].Red = static_cast<std::uint8_t>(red[j]);
        }
    }
}

void gradientChannelInto(std::int32_t count, std::uint8_t start, std::uint8_t end,
                         std::int64_t first, std::int64_t last, std::uint8_t *out,
                         std::ptrdiff_t stride)
{
    if (count < 0)
        throw RangeError("GradientLine: negative count");
    if (first >= last)
        return;
    const double step = SafeDivide(end - start, count);
    const double origin = start;
    std::int32_t values[chunkSize];
    for (std::int64_t from = first; from < last; from += chunkSize) {
        const auto n = static_cast<int>(std::min(chunkSize, last - from));
        if (!channelChunk(step, origin, static_cast<double>(from), n, values))
            throw OverflowError("GradientLine: channel outside 0..255");
        std::uint8_t *p = out + (from - first) * stride;
        for (int j = 0; j < n; ++j, p += stride)
            *p = static_cast<std::uint8_t>(values[j]);
    }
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

} // namespace qelvo::progressbar
