/*
 * A handle that resizes a strip by dragging and hides or shows it by double click. The width is
 * held by the layout as a growth in pixels over the default width, so 0 is the default and minus
 * the default width is hidden. Changes made here go through setStripGrowth(), which updates the
 * layout before it emits the signal.
 */
#include "widgets/striphandle.h"

#include "widgets/edgelayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace widgets {

StripHandle::StripHandle(EdgeLayout *layout, QWidget *parent)
    : QWidget(parent)
    , m_layout(layout)
{
    setCursor(Qt::SplitHCursor);
}

void StripHandle::showStrip()
{
    if (m_layout->stripGrowth() <= -m_layout->defaultStripWidth())
        setStripGrowth(m_growthBeforeHiding);
}

void StripHandle::setStripGrowth(int pixels)
{
    m_layout->setStripGrowth(pixels);
    Q_EMIT stripGrowthChanged(pixels);
}

void StripHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Measured in the parent's coordinates, since the handle itself may move during the drag.
    m_pressedAt = mapToParent(event->position().toPoint()).x();
    // From the strip as it stands, which the form's width may have narrowed.
    m_growthAtPress = m_layout->shownStripGrowth();
}

void StripHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedAt < 0)
        return QWidget::mouseMoveEvent(event);
    const int moved = mapToParent(event->position().toPoint()).x() - m_pressedAt;
    // Moving left widens the strip: pressed at 500 with a growth of 20, a move to 470 gives 20 -
    // (-30) = 50.
    setStripGrowth(m_growthAtPress - moved);
}

void StripHandle::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedAt = -1;
    QWidget::mouseReleaseEvent(event);
}

void StripHandle::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    toggleStrip();
}

void StripHandle::toggleStrip()
{
    const int strip = m_layout->defaultStripWidth();
    if (m_layout->stripGrowth() <= -strip) {
        showStrip();
    } else {
        // Saved before it is overwritten, for showStrip() to restore: with a default of 200 and a
        // growth of 30, hiding sets -200 and the next toggle brings back 30.
        m_growthBeforeHiding = m_layout->stripGrowth();
        setStripGrowth(-strip);
    }
}

void StripHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}

} // namespace widgets
