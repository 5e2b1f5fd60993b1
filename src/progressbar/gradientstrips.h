#pragma once

#include "themecolors.h"

#include <QImage>

namespace qelvo::progressbar {

// The two-half gradients of a bar's background and fill, made once by the gradient fill's
// arithmetic: each half of the thickness runs from its outer colour to its middle colour
// (theme table indices 0 -> 2 and 4 -> 6 for the background, 8 -> 10 and 12 -> 14 for the
// fill), split at thickness / 2 rounded half to even. Along the bar the colours do not change,
// so each strip is a short tile (stripLength device pixels) that a texture brush repeats: long
// enough that filling with it costs what a solid fill does, short enough to stay small.
struct GradientStrips
{
    QImage background;
    QImage fill;
};

inline constexpr int stripLength = 32;

// The strips of `colours` for a bar `thickness` device pixels thick (its height when
// horizontal, its width when vertical).
GradientStrips gradientStrips(const ThemeTable &colours, bool vertical, int thickness);

} // namespace qelvo::progressbar
