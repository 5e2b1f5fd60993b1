#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The pure colour arithmetic of the progress bar. Colour values are signed 32-bit COLORREFs
// (red bits 0-7, green 8-15, blue 16-23). "Rounded" always means: computed in double
// precision, then to the nearest integer with ties to the even one, as the control's
// conversions do. Errors are thrown as progressbar::RangeError / progressbar::OverflowError
// (errors.h); nothing here catches.
namespace qelvo::progressbar {

// One pixel of a 24-bit device-independent bitmap, in its byte order. Runs of pixels are
// contiguous arrays of these with nothing in between.
struct BgrPixel
{
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;

    friend constexpr bool operator==(const BgrPixel &, const BgrPixel &) = default;
};
static_assert(sizeof(BgrPixel) == 3, "a run of BgrPixel must be a 24-bit bitmap scan line");

// Channels 0..255 of a colour value: bits 0-7, 8-15 and 16-23, whatever bits 24-31 hold.
[[nodiscard]] std::int32_t GetRed(std::int32_t colour) noexcept;
[[nodiscard]] std::int32_t GetGreen(std::int32_t colour) noexcept;
[[nodiscard]] std::int32_t GetBlue(std::int32_t colour) noexcept;

// The colour value of channels r, g, b; a channel above 255 is taken as 255 and, for the
// results of GreyColour and ShiftColour on negative colour values, one below 0 as 0.
[[nodiscard]] std::int32_t makeColour(std::int64_t red, std::int64_t green,
                                      std::int64_t blue) noexcept;

// numerator / denominator in double precision, rounded to the nearest float; 0 when either
// is 0 (SafeDivide(1, 3) == 0.33333334f).
[[nodiscard]] float SafeDivide(std::int32_t numerator, std::int32_t denominator) noexcept;

// The run of count + 1 pixels (indices 0..count) from start to end: per channel
// step = SafeDivide(end - start, count) and pixel i = step * i + start, evaluated in double
// from the float step and rounded. Pixel 0 is start; pixel count is end up to the float
// rounding of the step. Throws RangeError for count < 0.
[[nodiscard]] std::vector<BgrPixel> GradientLine(std::int32_t count, BgrPixel start, BgrPixel end);

// The same run as GradientLine(count, start, end), but only its pixels first..last-1, written
// to out[0..last-first-1]; no allocation. Preconditions: 0 <= first <= last <= count + 1 and
// out has room for last - first pixels. Throws RangeError for count < 0.
void gradientLineInto(std::int32_t count, BgrPixel start, BgrPixel end, std::int64_t first,
                      std::int64_t last, BgrPixel *out);

// One channel of the same run: bytes first..last-1 of the channel that runs from start to end
// over count steps, written to out[0], out[stride], ... Identical to that channel of
// GradientLine(count, ...), for filling a channel of a reused row buffer. Preconditions as for
// gradientLineInto. Throws RangeError for count < 0.
void gradientChannelInto(std::int32_t count, std::uint8_t start, std::uint8_t end,
                         std::int64_t first, std::int64_t last, std::uint8_t *out,
                         std::ptrdiff_t stride);

// A vertex channel value 0..65535 as the signed 16-bit field that carries it: v below 32768
// unchanged, otherwise v - 65536, so the field's 16 bits equal v. Throws OverflowError when
// the result does not fit a signed 16-bit field (v < -32768 or v > 98303).
[[nodiscard]] std::int16_t ToColour16(std::int32_t value);

// The grey of a colour for the disabled look: r = c mod 256, g = (c mod 65536) / 256 rounded,
// b = c / 65536 rounded, v = (r + g + b) / 3 rounded, result (v, v, v) with v clamped into
// 0..255 (mod takes the sign of c). Close to, not always equal to, the mean of the channels.
[[nodiscard]] std::int32_t GreyColour(std::int32_t colour);

// Every channel c of the colour moved to |c + amount|, capped at 255 (red and green taken
// with the sign of a negative colour value, as mod does; blue is bits 16-23). Throws
// OverflowError when a channel sum leaves the 32-bit range.
[[nodiscard]] std::int32_t ShiftColour(std::int32_t colour, std::int32_t amount);

} // namespace qelvo::progressbar
