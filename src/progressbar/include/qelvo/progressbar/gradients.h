#pragma once

#include "qelvo/progressbar/control/devicecontext.h"
#include "qelvo/progressbar/progressbar_export.h"

#include <cstdint>

// The two gradient painters a host may call on any device context. They draw into the given
// context at once and keep nothing; the context's results are ignored (an invalid context or
// an empty rectangle draws nothing, silently). Colours are colour values (COLORREF); their
// bits 24-31 are ignored.
namespace qelvo::progressbar {

// Fills the Width x Height rectangle at (Left, Top) so that each corner has its own colour:
// pixel (x, y) has, per channel, the GradientLine from L to R over Width steps at x, where L
// and R are pixel y of GradientLine(Height, top-left, bottom-left) and
// GradientLine(Height, top-right, bottom-right). The last row and column stop one step short
// of the bottom and right corner colours (those are reached at row Height and column Width).
// Rows go to the context one at a time as a 24-bit bitmap.
//
// Returns false, drawing nothing, for Height < 0 or Width <= 0 (a range error) and when
// Width * 3 or Top + (Height - 1) leaves the 32-bit range (an overflow); Height 0 draws nothing
// and is no error.
QELVO_PROGRESSBAR_EXPORT bool
drawGradientFourColour(control::DeviceContext objectHdc, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height, std::int32_t topLeftColour,
                       std::int32_t topRightColour, std::int32_t bottomLeftColour,
                       std::int32_t bottomRightColour);

// Fills the rectangle left..right-1 x top..bottom-1 with the system gradient fill from
// startColor to endColor. Note the rectangle's `width` and `height` arguments are its right
// and bottom edges (exclusive), not its size. direction 0 runs left to right (startColor in
// the left column), 1 top to bottom (startColor in the top row); endColor is reached at the
// exclusive edge, see control::gdi::GradientFill. Any other direction draws nothing.
// Colour values cannot fail: only their low three bytes are read.
QELVO_PROGRESSBAR_EXPORT void gradientTwoColour(control::DeviceContext hdc, std::int32_t direction,
                                                std::int32_t startColor, std::int32_t endColor,
                                                std::int32_t left, std::int32_t top,
                                                std::int32_t width, std::int32_t height);

} // namespace qelvo::progressbar
