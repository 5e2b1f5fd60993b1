/*
 * Paints a background tile and a fill tile, each by two calls of the two-colour gradient, one per
 * half of the thickness.
 */
#include "gradientstrips.h"

#include "qelvo/progressbar/gradients.h"

#include <algorithm>
#include <cmath>

namespace qelvo::progressbar {

GradientStrips gradientStrips(const ThemeTable &colours, bool vertical, int thickness)
{
    thickness = std::max(thickness, 0);
    // In the default rounding mode ties go to even: thickness 5 splits at 2, thickness 7 at 4.
    const int split = static_cast<int>(std::nearbyint(thickness / 2.0));
    const QSize size = vertical ? QSize(thickness, stripLength) : QSize(stripLength, thickness);
    GradientStrips strips{QImage(size, QImage::Format_RGB32), QImage(size, QImage::Format_RGB32)};
    const auto paintHalves = [&](QImage &strip, std::size_t first) {
        const control::DeviceContext dc(&strip);
        const auto &c = colours;
        if (vertical) {
            // The last two arguments are the right and bottom edges, not a size, so the second
            // half starts at split and ends at thickness.
            gradientTwoColour(dc, 0, c[first], c[first + 2], 0, 0, split, stripLength);
            gradientTwoColour(dc, 0, c[first + 4], c[first + 6], split, 0, thickness, stripLength);
        } else {
            gradientTwoColour(dc, 1, c[first], c[first + 2], 0, 0, stripLength, split);
            gradientTwoColour(dc, 1, c[first + 4], c[first + 6], 0, split, stripLength, thickness);
        }
    };
    paintHalves(strips.background, 0);
    paintHalves(strips.fill, 8);
    return strips;
}

} // namespace qelvo::progressbar
