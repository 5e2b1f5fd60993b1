/*
 * A list view that draws a centred hint over its viewport while a placeholder is set and there is
 * no model or no row under the root index.
 */
#include "widgets/listbox.h"

#include "itemviewaccessible.h"

#include <QPainter>

namespace widgets {

ListBox::ListBox(QWidget *parent)
    : QListView(parent)
{
    ItemViewAccessible::installFactory();
}

void ListBox::setPlaceholderText(const QString &text)
{
    if (text == m_placeholder)
        return;
    m_placeholder = text;
    viewport()->update();
}

void ListBox::paintEvent(QPaintEvent *event)
{
    // The base paints first, so that the hint lands on top of its background.
    QListView::paintEvent(event);
    if (m_placeholder.isEmpty() || (model() && model()->rowCount(rootIndex()) > 0))
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int margin = fontMetrics().averageCharWidth();
    painter.drawText(viewport()->rect().adjusted(margin, 0, -margin, 0),
                     Qt::AlignCenter | Qt::TextWordWrap, m_placeholder);
}

} // namespace widgets
