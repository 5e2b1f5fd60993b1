// Painting of ProgressBar. The arithmetic is that of the saved-state drawing, in device pixels
// (W x H is the widget's size times the device pixel ratio R, rounded up): the fill length
// W * value / maximum rounded half to even, the halves split at H / 2 rounded, each half's
// gradient as the system gradient fill computes it, the text at its alignment's place. The
// shape is antialiased instead of cut by a window region, and comes from pictures of the bar
// empty and full that all bars looking alike share (barpictures.h): the bar covers W x H less
// one line of the border's width (R rounded) at the right and bottom, as the region left one
// pixel out at ratio 1, so its edges fall on whole device pixels; nothing is painted outside
// its border, and the parent shows through the corners and that line without a fringe.
#include "barlayout.h"
#include "barpictures.h"
#include "colourmath.h"
#include "progressbar_p.h"
#include "qelvo/progressbar/control/devicecontext.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace qelvo {
namespace {

using progressbar::control::colourValueFromRgb;
using progressbar::control::rgbFromColourValue;

QColor colour(std::int32_t value)
{
    return QColor::fromRgb(rgbFromColourValue(value));
}

std::int32_t valueOf(const QColor &colour)
{
    return colourValueFromRgb(colour.rgb());
}

// Whole device pixels covering `length` widget pixels; products like 295 * 1.1 are inexact.
int devicePixels(int length, double ratio)
{
    return static_cast<int>(std::ceil(length * ratio - 1e-6));
}

} // namespace

progressbar::ThemeTable ProgressBarPrivate::drawnColours() const
{
    progressbar::ThemeTable colours = loadedColours;
    if (theme == 0) {
        const QPalette &palette = q->palette();
        const QColor base = palette.color(QPalette::Base);
        const QColor highlight = palette.color(QPalette::Highlight);
        const QColor pairs[9] = {base,
                                 base.darker(104),
                                 base.darker(109),
                                 base.darker(103),
                                 highlight.lighter(135),
                                 highlight.lighter(112),
                                 highlight,
                                 highlight.lighter(118),
                                 palette.color(QPalette::Mid)};
        for (std::size_t i = 0; i < 17; ++i)
            colours[i] = valueOf(pairs[i / 2]);
    }
    if (!q->isEnabled()) {
        for (auto &entry : colours)
            entry = progressbar::GreyColour(entry);
    }
    return colours;
}

std::int32_t ProgressBarPrivate::drawnTextColour() const
{
    if (theme == 0)
        return valueOf(q->palette().color(QPalette::Text));
    return q->isEnabled() ? textForeColor : progressbar::GreyColour(textForeColor);
}

std::int32_t ProgressBarPrivate::drawnEffectColour() const
{
    if (theme == 0)
        return valueOf(q->palette().color(QPalette::Base));
    return q->isEnabled() ? textEffectColor : progressbar::GreyColour(textEffectColor);
}

void ProgressBarPrivate::paint(QPainter &painter)
{
    if (q->testAttribute(Qt::WA_StyleSheet)) {
        QStyleOption option;
        option.initFrom(q);
        q->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, q);
    }
    // The device's pixels per widget pixel. The painter's device may be the widget itself
    // redirected elsewhere (QWidget::render, a grab), so the scale is read off the painter.
    const QTransform toDevice = painter.deviceTransform();
    const double ratio =
        toDevice.isScaling() && !toDevice.isRotating() && toDevice.m11() > 0 ? toDevice.m11() : 1.0;
    const int width = devicePixels(q->width(), ratio);
    const int height = devicePixels(q->height(), ratio);
    // The bar's outer edge in device pixels, and its border's width.
    const int stroke = progressbar::strokeWidth(ratio);
    const double outerWidth = width - stroke;
    const double outerHeight = height - stroke;
    if (outerWidth <= stroke || outerHeight <= stroke)
        return;
    const bool horizontal = orientation == 1;
    const bool vertical = orientation == 2;
    progressbar::BarLook look;
    look.colours = drawnColours();
    // No orientation the saved state knows: the bar is only cleared.
    look.along = horizontal ? progressbar::BarLook::Along::Horizontal
                 : vertical ? progressbar::BarLook::Along::Vertical
                            : progressbar::BarLook::Along::None;
    look.cleared = look.along == progressbar::BarLook::Along::None
                       ? q->palette().color(QPalette::Window).rgba()
                       : 0;
    look.width = width;
    look.height = height;
    look.stroke = stroke;
    look.corner =
        std::min({std::abs(static_cast<double>(roundedValue)) * ratio, outerWidth, outerHeight});
    const progressbar::BarPictures pictures = progressbar::barPictures(look);

    const int length = vertical ? height : width;
    const int filled =
        value < 1 || look.along == progressbar::BarLook::Along::None
            ? 0
            : static_cast<int>(std::nearbyint(
                  length * progressbar::percentOf(value, maximum).value_or(0.0) / 100.0));
    // The filled part from the full picture, the rest from the empty one, so no pixel is
    // painted twice. A right-to-left horizontal bar fills from its border's right edge.
    const QRect whole(0, 0, width, height);
    QRect fill = vertical ? QRect(0, 0, width, filled) : QRect(0, 0, filled, height);
    QRect rest = vertical ? QRect(0, filled, width, height - filled)
                          : QRect(filled, 0, width - filled, height);
    if (horizontal && q->layoutDirection() == Qt::RightToLeft) {
        fill.moveLeft(static_cast<int>(outerWidth) - filled);
        rest = QRect(0, 0, fill.left(), height);
    }
    painter.save();
    painter.setWorldTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio), true);
    for (const auto &[part, full] :
         {std::pair(fill & whole, true), std::pair(rest & whole, false)}) {
        // An empty source rectangle would mean the whole picture to drawImage.
        if (part.isEmpty())
            continue;
        const QImage &picture = full ? pictures.full : pictures.empty;
        if (picture.isNull())
            progressbar::drawBarPart(painter, look, full, part);
        else
            painter.drawImage(part.topLeft(), picture, part);
    }
    painter.restore();

    const QString shown = displayedText();
    if (shown.isEmpty())
        return;
    const QFont font = q->font();
    // Laid out for the scale it is drawn at: a text prepared for another one is laid out
    // again at every drawing.
    if (m_laidOut.text() != shown || m_laidOutFont != font || m_laidOutRatio != ratio) {
        m_laidOut.setText(shown);
        m_laidOut.setTextFormat(Qt::PlainText);
        m_laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        m_laidOut.prepare(QTransform::fromScale(ratio, ratio), font);
        m_laidOutFont = font;
        m_laidOutRatio = ratio;
        const QFontMetricsF metrics(font, q);
        m_laidOutSize = QSizeF(metrics.horizontalAdvance(shown), metrics.height());
    }
    const double textWidth = m_laidOutSize.width() * ratio;
    const double textHeight = m_laidOutSize.height() * ratio;
    // Inside the border: the alignments' places, moved in where they would touch it.
    const double innerLeft = stroke;
    const double innerTop = stroke;
    const double innerRight = outerWidth - stroke;
    const double innerBottom = outerHeight - stroke;
    const bool rotated =
        vertical && textWidth > innerRight - innerLeft && textWidth <= innerBottom - innerTop;

    painter.save();
    painter.setFont(font);
    // Only a text larger than the inside needs cutting at the border; clipping costs time.
    const bool fits =
        rotated || (textWidth <= innerRight - innerLeft && textHeight <= innerBottom - innerTop);
    if (!fits)
        painter.setClipRect(QRectF(innerLeft / ratio, innerTop / ratio,
                                   (innerRight - innerLeft) / ratio,
                                   (innerBottom - innerTop) / ratio));
    QPointF origin;
    if (rotated) {
        // A vertical bar too narrow for its text reads it bottom to top, centred.
        painter.translate(width / 2.0 / ratio, height / 2.0 / ratio);
        painter.rotate(-90);
        origin = QPointF(-textWidth / 2.0, -textHeight / 2.0);
    } else {
        std::int32_t alignment = textAlignment;
        if (q->layoutDirection() == Qt::RightToLeft && alignment >= 1 && alignment <= 9 &&
            (alignment - 1) / 3 != 1)
            alignment = (alignment - 1) / 3 == 0 ? alignment + 6 : alignment - 6;
        QPointF place;
        try {
            place = progressbar::textOrigin(alignment, width, height, textWidth, textHeight, ratio);
        } catch (const std::exception &) {
            // A place outside the 32-bit range: the clamping below brings the text in.
        }
        // Whole pixels, so that glyphs fall on the grid as at their own place.
        const auto inside = [](double at, double extent, double low, double high) {
            return extent <= high - low ? std::clamp(at, low, std::floor(high - extent))
                                        : std::floor((low + high - extent) / 2.0);
        };
        origin = QPointF(inside(place.x(), textWidth, innerLeft, innerRight),
                         inside(place.y(), textHeight, innerTop, innerBottom));
    }
    const progressbar::TextPasses passes = progressbar::textPasses(textEffect, stroke);
    const QColor textColour = colour(drawnTextColour());
    const QColor effectColour = colour(drawnEffectColour());
    for (int i = 0; i < passes.count; ++i) {
        const progressbar::TextPass &pass = passes.passes[static_cast<std::size_t>(i)];
        switch (pass.colour) {
        case progressbar::TextPass::Colour::Effect:
            painter.setPen(effectColour);
            break;
        case progressbar::TextPass::Colour::Grey:
            painter.setPen(colour(progressbar::reliefGrey));
            break;
        case progressbar::TextPass::Colour::Text:
            painter.setPen(textColour);
            break;
        }
        painter.drawStaticText(
            QPointF((origin.x() + pass.dx) / ratio, (origin.y() + pass.dy) / ratio), m_laidOut);
    }
    painter.restore();
}

} // namespace qelvo
