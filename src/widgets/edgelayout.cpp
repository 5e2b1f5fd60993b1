#include "widgets/edgelayout.h"

#include <QWidget>

namespace widgets {

QRect grownPlace(const QRect &place, EdgeLayout::Edges edges, QSize growth)
{
    QRect grown = place;
    if (edges & EdgeLayout::FollowRight)
        grown.translate(growth.width(), 0);
    if (edges & EdgeLayout::FollowBottom)
        grown.translate(0, growth.height());
    if (edges & EdgeLayout::StretchWidth)
        grown.setWidth(place.width() + growth.width());
    if (edges & EdgeLayout::StretchHeight)
        grown.setHeight(place.height() + growth.height());
    return grown;
}

EdgeLayout::EdgeLayout(QSize defaultSize, QWidget *parent)
    : QLayout(parent)
    , m_defaultSize(defaultSize)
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

QSize EdgeLayout::sizeHint() const
{
    return m_defaultSize;
}

QSize EdgeLayout::minimumSize() const
{
    return m_defaultSize;
}

void EdgeLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // Never negative: a form squeezed below its default size keeps the default places.
    const QSize growth = (rect.size() - m_defaultSize).expandedTo({0, 0});
    for (const Placed &placed : std::as_const(m_placed)) {
        const QRect place =
            grownPlace(placed.place, placed.edges, growth).translated(rect.topLeft());
        // The form's sizes stand as drawn: a widget's own size hint and policy (which a layout
        // item would apply) have no say.
        if (QWidget *widget = placed.item->widget())
            widget->setGeometry(place);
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
