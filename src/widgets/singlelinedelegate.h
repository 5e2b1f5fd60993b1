#pragma once

#include <QStyledItemDelegate>

namespace widgets {

// Draws a plain cell (one line of text, aligned left, left to right, no icon or check box)
// with one text pass: its background, selection and focus by the style, then the text, elided
// as the view asks. Qt's delegate lays every cell's text out three times over (for its size,
// its elision and its drawing), which makes a page of rows cost most of a page turn. Any other
// cell is drawn by Qt's delegate.
class SingleLineDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace widgets
