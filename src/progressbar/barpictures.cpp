#include "barpictures.h"

#include "gradientstrips.h"
#include "qelvo/progressbar/control/devicecontext.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>
#include <vector>

namespace qelvo::progressbar {
namespace {

// The outer edge inset by `inset` on every side, with the corner's ellipse shrunk to match.
QPainterPath rounded(const BarLook &look, double inset)
{
    const QRectF outer(0, 0, look.width - look.stroke, look.height - look.stroke);
    const QRectF rect = outer.adjusted(inset, inset, -inset, -inset);
    const double radius = look.corner / 2.0 - inset;
    QPainterPath path;
    if (look.corner >= 2.0 && radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

QImage picture(const BarLook &look, const QBrush &inside)
{
    QImage image(look.width, look.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is the ring between the outer edge and the same shape one border width in;
    // the inside goes to the ring's middle, so that its antialiased edge lies under the ring.
    painter.fillPath(rounded(look, look.stroke / 2.0), inside);
    QPainterPath ring = rounded(look, 0);
    ring.addPath(rounded(look, look.stroke));
    painter.fillPath(ring, QColor::fromRgb(control::rgbFromColourValue(look.colours[16])));
    return image;
}

BarPictures makePictures(const BarLook &look)
{
    if (look.along == BarLook::Along::None)
        return {picture(look, QColor::fromRgb(look.cleared)), QImage()};
    const bool vertical = look.along == BarLook::Along::Vertical;
    const GradientStrips strips =
        gradientStrips(look.colours, vertical, vertical ? look.width : look.height);
    return {picture(look, QBrush(strips.background)), picture(look, QBrush(strips.fill))};
}

qsizetype bytesOf(const BarPictures &pictures)
{
    return pictures.empty.sizeInBytes() + pictures.full.sizeInBytes();
}

} // namespace

BarPictures barPictures(const BarLook &look)
{
    // Most recently used first. A window has a few themes and sizes; the budget holds a few
    // dozen ordinary bars and still lets one huge bar in (the newest pair is always kept).
    constexpr qsizetype budget = 8 * 1024 * 1024;
    thread_local std::vector<std::pair<BarLook, BarPictures>> cache;
    const auto found = std::find_if(cache.begin(), cache.end(),
                                    [&look](const auto &entry) { return entry.first == look; });
    if (found != cache.end()) {
        std::rotate(cache.begin(), found, found + 1);
        return cache.front().second;
    }
    cache.insert(cache.begin(), {look, makePictures(look)});
    qsizetype used = 0;
    const auto over = std::find_if(cache.begin(), cache.end(), [&used](const auto &entry) {
        used += bytesOf(entry.second);
        return used > budget;
    });
    cache.erase(std::max(over, cache.begin() + 1), cache.end());
    return cache.front().second;
}

} // namespace qelvo::progressbar
