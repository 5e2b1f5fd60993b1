/*
 * Lays out single lines of text with QTextLayout and keeps them per table cell, so that measuring
 * and painting share the same shaped glyphs. fitted() and naturalWidth() both go through cell(),
 * which shapes the whole text again when its text or font differs from what is stored.
 */
#include "shapedcells.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace widgets {

ShapedLine::ShapedLine(const QString &text, const QFont &font, const QPaintDevice *device)
    : m_layout(std::make_unique<QTextLayout>(text, font, device))
{
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    m_layout->setTextOption(option);
    // Drawing then reuses the glyphs instead of shaping the text again.
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    QTextLine line = m_layout->createLine();
    if (line.isValid())
        line.setPosition({0, 0});
    m_layout->endLayout();
}

// Defaulted here, where QTextLayout is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
ShapedLine::ShapedLine(ShapedLine &&) noexcept = default;
ShapedLine &ShapedLine::operator=(ShapedLine &&) noexcept = default;
ShapedLine::~ShapedLine() = default;

qreal ShapedLine::width() const
{
    return m_layout->lineCount() > 0 ? m_layout->lineAt(0).naturalTextWidth() : 0;
}

void ShapedLine::draw(QPainter *painter, QPoint baseline) const
{
    if (m_layout->lineCount() == 0)
        return;
    // QTextLayout draws from its top left corner, so the ascent is taken off: a baseline at 20
    // with an ascent of 12 puts the layout at 8.
    m_layout->draw(painter, QPointF(baseline.x(), baseline.y() - m_layout->lineAt(0).ascent()));
}

ShapedCells::Cell &ShapedCells::cell(int row, int column, const QString &text, const QFont &font,
                                     const QPaintDevice *device)
{
    Cell &shaped = m_cells[{row, column}];
    if (!shaped.whole || shaped.text != text || shaped.font != font) {
        shaped.text = text;
        shaped.font = font;
        shaped.whole.emplace(text, font, device);
        // The elided line was cut from the old text or font.
        shaped.elided.reset();
    }
    return shaped;
}

const ShapedLine &ShapedCells::fitted(int row, int column, const QString &text, const QFont &font,
                                      const QPaintDevice *device, Qt::TextElideMode mode, int width)
{
    Cell &shaped = cell(row, column, text, font, device);
    if (mode == Qt::ElideNone || shaped.whole->width() <= width)
        return *shaped.whole;
    // With a text 100 wide, a column of 80 shapes an elided line that later paints reuse; at 60
    // only that line is shaped again, and at 120 the whole one is returned.
    if (!shaped.elided || shaped.elidedMode != mode || shaped.elidedWidth != width) {
        const QFontMetrics metrics(font, device);
        shaped.elided.emplace(metrics.elidedText(text, mode, width), font, device);
        shaped.elidedMode = mode;
        shaped.elidedWidth = width;
    }
    return *shaped.elided;
}

qreal ShapedCells::naturalWidth(int row, int column, const QString &text, const QFont &font,
                                const QPaintDevice *device)
{
    return cell(row, column, text, font, device).whole->width();
}

} // namespace widgets
