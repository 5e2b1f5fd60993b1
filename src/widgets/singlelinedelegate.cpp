#include "singlelinedelegate.h"

#include <QApplication>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace widgets {

namespace {

bool isPlainLine(const QStyleOptionViewItem &cell)
{
    constexpr auto drawnElsewise = QStyleOptionViewItem::HasDecoration |
                                   QStyleOptionViewItem::HasCheckIndicator |
                                   QStyleOptionViewItem::WrapText;
    if (!(cell.features & QStyleOptionViewItem::HasDisplay) || (cell.features & drawnElsewise) ||
        cell.direction != Qt::LeftToRight ||
        (cell.displayAlignment & Qt::AlignHorizontal_Mask) != Qt::AlignLeft ||
        (cell.displayAlignment & Qt::AlignVertical_Mask) != Qt::AlignVCenter)
        return false;
    // U+009C separates a text's shorter variants, which Qt's elision chooses among.
    return std::none_of(cell.text.cbegin(), cell.text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator || c == u'\x9c';
    });
}

const QStyle *styleOf(const QStyleOptionViewItem &cell)
{
    return cell.widget ? cell.widget->style() : QApplication::style();
}

// Where Qt's common style puts an item's text within the cell's text rectangle.
int textMargin(const QStyle *style, const QWidget *widget)
{
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

} // namespace

void SingleLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (!isPlainLine(cell)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = std::exchange(cell.text, QString());
    const QWidget *widget = cell.widget;
    const QStyle *style = styleOf(cell);
    // The focus frame goes over the text, as the style draws it.
    const bool hasFocus = cell.state & QStyle::State_HasFocus;
    cell.state &= ~QStyle::State_HasFocus;
    // Of the style's whole item, a plain cell without its text is only the background (the
    // selection, or the model's brush): drawn alone, the style does not lay out an icon, a
    // check box and a text that are not there.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);

    // Where and in what colour Qt's common style puts an item's text.
    const int margin = textMargin(style, widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget)
                           .adjusted(margin, 0, -margin, 0);
    QPalette::ColorGroup group =
        cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role =
        cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;

    const QFontMetrics &metrics = cell.fontMetrics;
    // Centred in whole pixels, as the style centres its text.
    const QPoint baseline(area.left(),
                          area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent());
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setPen(cell.palette.color(group, role));
    m_shaped
        .fitted(index.row(), index.column(), text, cell.font, widget, cell.textElideMode,
                area.width())
        .draw(painter, baseline);
    painter->restore();

    if (hasFocus) {
        cell.state |= QStyle::State_HasFocus;
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(cell);
        frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
        frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        frame.backgroundColor = cell.palette.color(
            group == QPalette::Disabled ? QPalette::Disabled : QPalette::Normal,
            cell.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
    }
}

QSize SingleLineDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (!isPlainLine(cell))
        return QStyledItemDelegate::sizeHint(option, index);
    const qreal width =
        m_shaped.naturalWidth(index.row(), index.column(), cell.text, cell.font, cell.widget);
    return {qCeil(width) + 2 * textMargin(styleOf(cell), cell.widget), lineHeight(cell)};
}

// The style's height of an item whose line holds both Chinese and Latin letters, worked out
// once per font: a fallback font for the Chinese may stand taller than the font itself.
int SingleLineDelegate::lineHeight(const QStyleOptionViewItem &cell) const
{
    const QStyle *style = styleOf(cell);
    if (m_height < 0 || style != m_heightStyle || cell.font != m_heightFont) {
        QStyleOptionViewItem sample = cell;
        sample.text = QStringLiteral(u"中Ag");
        m_height =
            style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, {}, cell.widget).height();
        m_heightStyle = style;
        m_heightFont = cell.font;
    }
    return m_height;
}

} // namespace widgets
