#pragma once

#include <QFont>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>

class QPainter;
class QPaintDevice;
class QPoint;
class QTextLayout;

namespace widgets {

// One line of text shaped once, left to right at a device's resolution, then drawn as often
// as needed as QPainter::drawText draws it on a baseline.
class ShapedLine
{
public:
    ShapedLine(const QString &text, const QFont &font, const QPaintDevice *device);
    ShapedLine(ShapedLine &&) noexcept;
    ShapedLine &operator=(ShapedLine &&) noexcept;
    ~ShapedLine();

    // The width its glyphs take.
    qreal width() const;
    // Draws it in the painter's pen.
    void draw(QPainter *painter, QPoint baseline) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
};

// The shaped texts of a table's cells by row and column. A cell's text is shaped once for its
// text and font, whether it is measured or drawn, and a cell too narrow for it once more for
// each width and elision it is drawn at; anything else about the cell, a new text or font
// among them, shapes it again. So a page is shaped once however often it is painted, and
// again after its column is resized or the font changes.
class ShapedCells
{
public:
    // The cell's text as it is drawn `width` wide: whole when it fits, else elided by `mode`.
    const ShapedLine &fitted(int row, int column, const QString &text, const QFont &font,
                             const QPaintDevice *device, Qt::TextElideMode mode, int width);
    // The width of the cell's whole text.
    qreal naturalWidth(int row, int column, const QString &text, const QFont &font,
                       const QPaintDevice *device);

private:
    struct Cell
    {
        QString text;
        QFont font;
        std::optional<ShapedLine> whole;
        Qt::TextElideMode elidedMode = Qt::ElideNone;
        int elidedWidth = -1;
        std::optional<ShapedLine> elided;
    };
    Cell &cell(int row, int column, const QString &text, const QFont &font,
               const QPaintDevice *device);

    std::map<std::pair<int, int>, Cell> m_cells;
};

} // namespace widgets
