#include "barpictures.h"

#include "gradientstrips.h"
#include "qelvo/progressbar/control/devicecontext.h"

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

// A picture larger than this is not kept: such a bar is drawn straight at every paint.
constexpr qsizetype largestPicture = 1024 * 1024;

QImage picture(const BarLook &look, bool full)
{
    QImage image(look.width, look.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawBarPart(painter, look, full, image.rect());
    return image;
}

BarPictures makePictures(const BarLook &look)
{
    if (look.along == BarLook::Along::None)
        return {picture(look, false), QImage()};
    return {picture(look, false), picture(look, true)};
}

qsizetype bytesOf(const BarPictures &pictures)
{
    return pictures.empty.sizeInBytes() + pictures.full.sizeInBytes();
}

} // namespace

void drawBarPart(QPainter &painter, const BarLook &look, bool full, const QRect &part)
{
    QBrush inside = QColor::fromRgba(look.cleared);
    if (look.along != BarLook::Along::None) {
        const bool vertical = look.along == BarLook::Along::Vertical;
        const GradientStrips strips =
            gradientStrips(look.colours, vertical, vertical ? look.width : look.height);
        inside = QBrush(full ? strips.fill : strips.background);
    }
    painter.save();
    painter.setClipRect(part);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border is the ring between the outer edge and the same shape one border width in;
    // the inside goes to the ring's middle, so that its antialiased edge lies under the ring.
    painter.fillPath(rounded(look, look.stroke / 2.0), inside);
    QPainterPath ring = rounded(look, 0);
    ring.addPath(rounded(look, look.stroke));
    painter.fillPath(ring, QColor::fromRgb(control::rgbFromColourValue(look.colours[16])));
    painter.restore();
}

BarPictures barPictures(const BarLook &look)
{
    if (qsizetype(look.width) * look.height * 4 > largestPicture)
        return {};
    // Most recently used first. A window has a few themes and sizes; the budget holds a few
    // dozen ordinary bars, and four of the largest.
    constexpr qsizetype budget = 8 * largestPicture;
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
    cache.erase(over, cache.end());
    return cache.front().second;
}

} // namespace qelvo::progressbar
