#pragma once

#include <QRect>

namespace widgets {

// Window layouts are given in twips, as the desktop controls they were drawn for measure them;
// 15 twips are one device-independent pixel.
constexpr int TwipsPerPixel = 15;

constexpr QRect fromTwips(const QRect &twips)
{
    const auto pixels = [](int t) { return (t + TwipsPerPixel / 2) / TwipsPerPixel; };
    return {pixels(twips.x()), pixels(twips.y()), pixels(twips.width()), pixels(twips.height())};
}

} // namespace widgets
