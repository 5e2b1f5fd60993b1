/*
 * Keeps a flat table of strings in a model and shows it in a tree view set up as a plain report
 * list. The view's calls pass to the model, whose begin and end notices let the view follow
 * changes of rows and columns. The view shows the model directly, so a clicked row's number is the
 * model's own. Columns must be added before the start-up settings, which choose the column to
 * stretch from those present.
 */
#include "listview.h"

#include <QHeaderView>
#include <QPainter>

#include <limits>

using namespace Qt::StringLiterals;

namespace platform {

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const QStringList &row = m_rows.at(index.row());
    // A row may hold fewer cells than there are headers: asked for column 3, a row of two cells
    // reads as empty instead of past its end.
    const QString text = index.column() < row.size() ? row.at(index.column()) : QString();
    if (role == Qt::DisplayRole || text.isEmpty())
        return text;
    // Tool tips guess whether a text is rich text; cell texts are plain, always shown as written.
    return QString(u"<qt>"_s + text.toHtmlEscaped());
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_headers.size())
        return {};
    return m_headers.at(section);
}

void ListModel::resetColumns()
{
    beginResetModel();
    m_headers.clear();
    m_rows.clear();
    endResetModel();
}

void ListModel::insertColumn(int index, const QString &header)
{
    // An index out of range moves to the nearest end: with 3 headers, 9 inserts at 3 and -1 at 0.
    const int at = std::clamp(index, 0, static_cast<int>(m_headers.size()));
    beginInsertColumns({}, at, at);
    m_headers.insert(at, header);
    for (QStringList &row : m_rows) {
        // The empty cell keeps later texts under their own headers: a row of "a", "b" with a
        // column inserted at 1 becomes "a", "", "b". A row too short to reach the new column is
        // left alone, since its absent cells read as empty.
        if (at <= row.size())
            row.insert(at, QString());
    }
    endInsertColumns();
}

void ListModel::clearRows()
{
    // With no rows the removal would be announced as rows 0 to -1, which is not a valid range.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows({}, 0, static_cast<int>(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}

void ListModel::appendRow(const QString &firstCell)
{
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows({}, row, row);
    QStringList cells(m_headers.size());
    if (!cells.isEmpty())
        cells.first() = firstCell;
    else
        cells.append(firstCell);
    m_rows.append(std::move(cells));
    endInsertRows();
}

void ListModel::appendRows(QList<QStringList> rows)
{
    if (rows.isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    // The announced range includes both ends: 5 rows added to 10 are 10 to 14. Rows are stored as
    // given, whatever their length.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.append(std::move(rows));
    endInsertRows();
}

void ListModel::setCellText(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_headers.size())
        return;
    QStringList &cells = m_rows[row];
    // A short row grows just far enough: with one cell, a text for column 3 makes it four cells,
    // those between staying empty.
    if (column >= cells.size())
        cells.resize(column + 1);
    cells[column] = text;
    const QModelIndex cell = index(row, column);
    Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
}

ListView::ListView(QWidget *parent)
    : QTreeView(parent)
    , m_model(new ListModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT RowClick(static_cast<qint16>(index.row()));
    });
}

void ListView::ResetColumns()
{
    m_model->resetColumns();
}

void ListView::AddColumn(qint16 index, const QString &header, qint16 widthPixels, qint32)
{
    m_model->insertColumn(index, header);
    // The model has already grown, so the clamp lands on the column just inserted: index 9 on 3
    // columns goes in at 3, and the new count of 4 gives 3 again.
    const int column = std::clamp(static_cast<int>(index), 0, m_model->columnCount() - 1);
    setColumnHidden(column, widthPixels <= 0);
    if (widthPixels > 0)
        setColumnWidth(column, widthPixels);
}

void ListView::ClearRows()
{
    m_model->clearRows();
}

qint16 ListView::RowCount() const
{
    return static_cast<qint16>(m_model->rowCount());
}

void ListView::AddRow(qint16, const QString &firstCell, qint16, qint16)
{
    m_model->appendRow(firstCell);
}

void ListView::SetCellText(qint16 row, qint16 column, const QString &text, qint16)
{
    m_model->setCellText(row, column, text);
}

void ListView::AppendRows(QList<QStringList> rows)
{
    // Row indexes are 16-bit, so this call fills the table to 32767 rows at most and drops the
    // surplus from the end: with 32760 rows present, ten more become seven. A negative room counts
    // as 0.
    const qsizetype room = std::numeric_limits<qint16>::max() - m_model->rowCount();
    if (rows.size() > room)
        rows.resize(std::max<qsizetype>(room, 0));
    m_model->appendRows(std::move(rows));
}

void ListView::setFullRowSelect(bool on)
{
    setSelectionBehavior(on ? SelectRows : SelectItems);
}

void ListView::setGridLines(bool on)
{
    m_gridLines = on;
    // The lines are painted by drawRow from this flag, so the view must be told to repaint.
    viewport()->update();
}

void ListView::setHeaderVisible(bool on)
{
    setHeaderHidden(!on);
}

void ListView::setBackgroundColour(QColor colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, colour);
    setPalette(p);
}

// The list component takes seven numbered settings at start-up. What each one means here:
//   0x68030000 = true      full-row selection
//   0x68030001 = 1         a single-line sunken border
//   0x68030011 = true      grid lines between cells
//   0x68030012 = true      column headers shown
//   0x68030010 = true      alternating row shading for readability
//   0x6803000F = false     no sorting by header click (rows stay in the service's order,
//                          which row indexes rely on)
//   0x6803001A = 16777215  background colour: white
void ListView::applyStartupSettings()
{
    setFullRowSelect(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setGridLines(true);
    setHeaderVisible(true);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    setBackgroundColour(QColor(255, 255, 255));
    stretchWidestColumn();
}

// Column widths that add up to the list's own width leave nothing for its frame and a vertical
// scroll bar; the widest column gives up (or takes) the difference instead of a horizontal
// scroll bar appearing.
void ListView::stretchWidestColumn()
{
    int widest = -1;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // Of equally wide columns the first wins: widths 100, 250, 250 pick column 1. Hidden
        // columns don't count, and when none is visible nothing is stretched.
        if (!isColumnHidden(column) && (widest < 0 || columnWidth(column) > columnWidth(widest)))
            widest = column;
    }
    if (widest >= 0)
        header()->setSectionResizeMode(widest, QHeaderView::Stretch);
}

void ListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    if (!m_gridLines)
        return;
    const QColor lineColour = palette().color(QPalette::Mid);
    painter->save();
    painter->setPen(lineColour);
    const QRect rect = option.rect;
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        // The line takes the column's own last pixel: a column at 0 that is 100 wide gets it at x
        // = 99. The viewport position moves with horizontal scrolling, so the lines stay with
        // their columns.
        const int right = columnViewportPosition(column) + columnWidth(column) - 1;
        painter->drawLine(right, rect.top(), right, rect.bottom());
    }
    painter->restore();
}

} // namespace platform
