#include "widgets/edgelayout.h"

#include <QWidget>

#include <algorithm>

namespace widgets {

QRect grownPlace(const QRect &place, EdgeLayout::Edges edges, QSize growth, int stripGrowth)
{
    QRect grown = place;
    // The rest of the form grows by what the strip leaves it.
    const int restGrowth = growth.width() - stripGrowth;
    if (edges & EdgeLayout::SideStrip) {
        if (edges & EdgeLayout::FollowRight) {
            // Keeps to the form's right edge, which is the strip's.
            grown.translate(growth.width(), 0);
        } else {
            // Keeps to the split: moved by what the rest of the form grew by.
            grown.translate(restGrowth, 0);
            if (edges & EdgeLayout::StretchWidth)
                grown.setWidth(std::max(0, place.width() + stripGrowth));
        }
    } else {
        if (edges & EdgeLayout::FollowRight)
            grown.translate(restGrowth, 0);
        if (edges & EdgeLayout::StretchWidth)
            grown.setWidth(place.width() + restGrowth);
    }
    if (edges & EdgeLayout::FollowBottom)
        grown.translate(0, growth.height());
    if (edges & EdgeLayout::StretchHeight)
        grown.setHeight(place.height() + growth.height());
    return grown;
}

QRect framesDrawnWhole(const QRect &place, QPoint origin, qreal devicePixelRatio)
{
    // At 150 % a frame's one-pixel line is a pixel and a half wide, and the frame's contents
    // (a scroll area's viewport) are placed rounded to whole device pixels: where the frame
    // starts on a half pixel its left or top line is painted over, and where it ends on a whole
    // one its right or bottom line. Moving each edge by at most one pixel keeps all four lines.
    // Other ratios draw their lines whole, or too differently to mend this way.
    if (!qFuzzyCompare(devicePixelRatio, 1.5))
        return place;
    const auto even = [](int at) { return at & ~1; };
    const auto odd = [](int at) { return at | 1; };
    const QPoint start = place.topLeft() + origin;
    const QPoint end = place.bottomRight() + QPoint(1, 1) + origin;
    const QPoint snappedStart(even(start.x()), even(start.y()));
    const QPoint snappedEnd(std::max(odd(end.x()), snappedStart.x() + 1),
                            std::max(odd(end.y()), snappedStart.y() + 1));
    return QRect(snappedStart - origin, snappedEnd - origin - QPoint(1, 1));
}

EdgeLayout::EdgeLayout(QSize defaultSize, QWidget *parent)
    : QLayout(parent)
    , m_defaultSize(defaultSize)
    , m_smallestSize(defaultSize)
{
    setContentsMargins(0, 0, 0, 0);
}

EdgeLayout::~EdgeLayout()
{
    for (const Placed &placed : std::as_const(m_placed))
        delete placed.item;
}

void EdgeLayout::addWidget(QWidget *widget, const QRect &place, Edges edges)
{
    addChildWidget(widget);
    m_placed.append({new QWidgetItem(widget), place, edges});
    invalidate();
}

void EdgeLayout::setPlace(QWidget *widget, const QRect &place)
{
    for (Placed &placed : m_placed) {
        if (placed.item->widget() == widget) {
            placed.place = place;
            invalidate();
            return;
        }
    }
}

void EdgeLayout::setSmallestSize(QSize size)
{
    m_smallestSize = size.boundedTo(m_defaultSize);
    invalidate();
}

void EdgeLayout::setScale(qreal scale)
{
    m_scale = std::max<qreal>(1, scale);
    invalidate();
}

QRect EdgeLayout::scaled(const QRect &place) const
{
    if (m_scale == 1)
        return place;
    return QRectF(place.x() * m_scale, place.y() * m_scale, place.width() * m_scale,
                  place.height() * m_scale)
        .toRect();
}

int EdgeLayout::defaultStripWidth() const
{
    int width = 0;
    for (const Placed &placed : m_placed) {
        if ((placed.edges & SideStrip) && (placed.edges & StretchWidth))
            width = std::max(width, scaled(placed.place).width());
    }
    return width;
}

void EdgeLayout::setStripGrowth(int pixels)
{
    if (pixels == m_stripGrowth)
        return;
    m_stripGrowth = pixels;
    invalidate();
    if (QWidget *form = parentWidget())
        setGeometry(form->rect());
}

int EdgeLayout::usableStripGrowth(int width) const
{
    const int strip = defaultStripWidth();
    if (strip == 0)
        return 0;
    // The rest of the form keeps the width it has at the smallest size; a strip narrower than a
    // quarter of its own is no use, and hides.
    const int restSmallest = minimumSize().width() - strip;
    const int shown = std::min(strip + m_stripGrowth, width - restSmallest);
    return (shown < strip / 4 ? 0 : shown) - strip;
}

int EdgeLayout::shownStripGrowth() const
{
    return usableStripGrowth(geometry().width());
}

QSize EdgeLayout::sizeHint() const
{
    return scaled(QRect(QPoint(), m_defaultSize)).size();
}

QSize EdgeLayout::minimumSize() const
{
    return scaled(QRect(QPoint(), m_smallestSize)).size();
}

void EdgeLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // Never below the smallest size: a form squeezed further keeps the smallest places.
    const QSize growth = rect.size().expandedTo(minimumSize()) - sizeHint();
    const int stripGrowth = usableStripGrowth(rect.width());
    const QWidget *form = parentWidget();
    const QPoint origin = form ? form->mapTo(form->window(), QPoint()) : QPoint();
    const qreal devicePixelRatio = form ? form->devicePixelRatioF() : 1;
    for (const Placed &placed : std::as_const(m_placed)) {
        const QRect place = grownPlace(scaled(placed.place), placed.edges, growth, stripGrowth)
                                .translated(rect.topLeft());
        // The form's sizes stand as drawn: a widget's own size hint and policy (which a layout
        // item would apply) have no say.
        if (QWidget *widget = placed.item->widget())
            widget->setGeometry(framesDrawnWhole(place, origin, devicePixelRatio));
        else
            placed.item->setGeometry(place);
    }
}

void EdgeLayout::addItem(QLayoutItem *item)
{
    // Items come with a place only through addWidget(); one without stays where it is.
    m_placed.append({item, item->geometry(), Fixed});
}

QLayoutItem *EdgeLayout::itemAt(int index) const
{
    return index >= 0 && index < m_placed.size() ? m_placed.at(index).item : nullptr;
}

QLayoutItem *EdgeLayout::takeAt(int index)
{
    if (index < 0 || index >= m_placed.size())
        return nullptr;
    return m_placed.takeAt(index).item;
}

int EdgeLayout::count() const
{
    return static_cast<int>(m_placed.size());
}

} // namespace widgets
