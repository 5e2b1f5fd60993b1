#pragma once

#include "shapedcells.h"

#include <QFont>
#include <QStyledItemDelegate>

namespace widgets {

// Draws a plain cell (one line of text, aligned left, left to right, no icon or check box):
// its background, selection and focus by the style, then the text, elided as the view asks.
// Qt's delegate lays every cell's text out three times over on every paint (for its size, its
// elision and its drawing), which made a page of rows cost most of a page turn; here a cell's
// text is shaped once for its text, font and width, and drawn from then on as it was shaped.
// A plain cell is as high as a line of the font, Chinese and Latin alike, whatever its text.
// Any other cell is drawn and sized by Qt's delegate.
class SingleLineDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int lineHeight(const QStyleOptionViewItem &cell) const;

    // Drawing is const to Qt; what was shaped is kept for the next paint.
    mutable ShapedCells m_shaped;
    mutable QFont m_heightFont;
    mutable const QStyle *m_heightStyle = nullptr;
    mutable int m_height = -1;
};

} // namespace widgets
