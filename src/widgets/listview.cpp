#include "widgets/listview.h"

#include "itemviewaccessible.h"
#include "singlelinedelegate.h"
#include "sortproxy.h"
#include "widgets/skin.h"

#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>

namespace widgets {

ListView::ListView(QWidget *parent)
    : QTreeView(parent)
    , m_shown(new SortProxy(this))
{
    ItemViewAccessible::installFactory();
    setModel(m_shown);
    setItemDelegate(new SingleLineDelegate(this));
    // A new page is laid out at once, so that its rows are painted on the loop's next repaint
    // with the rest of the window rather than one pass later.
    connect(m_shown, &QAbstractItemModel::modelReset, this, [this] {
        executeDelayedItemsLayout();
        viewport()->update();
    });
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setTextElideMode(Qt::ElideRight);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // No column is sorted until the user clicks one; a third click brings back the rows' own
    // order.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setSortIndicatorClearable(true);
    setSortingEnabled(true);
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        const QModelIndex row = m_shown->mapToSource(index);
        if (row.isValid())
            Q_EMIT RowClick(row.row());
    });
}

void ListView::setRowModel(QAbstractItemModel *rows)
{
    m_shown->setSourceModel(rows);
    // Another table comes in its own order.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
}

QAbstractItemModel *ListView::rowModel() const
{
    return m_shown->sourceModel();
}

void ListView::setSortRole(int role)
{
    m_shown->setSortRole(role);
}

void ListView::setSortLocale(const QLocale &locale)
{
    m_shown->setSortLocale(locale);
}

void ListView::setRowFilter(std::function<bool(int row)> accepts)
{
    const int current = currentRow();
    {
        // The rows the filter hides take the focus along to a neighbour; that is no choice of
        // the user's, and is not reported.
        const QScopedValueRollback quiet(m_refiltering, true);
        m_shown->setRowFilter(std::move(accepts));
        const QModelIndex shown =
            current >= 0 ? m_shown->mapFromSource(rowModel()->index(current, 0)) : QModelIndex();
        if (shown.isValid()) {
            selectionModel()->setCurrentIndex(shown, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
            scrollTo(shown);
            return;
        }
        selectionModel()->clear();
    }
    if (current >= 0)
        Q_EMIT currentRowChanged(-1);
}

int ListView::shownRowCount() const
{
    return m_shown->rowCount();
}

int ListView::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : m_shown->mapToSource(selected.first()).row();
}

int ListView::currentRow() const
{
    const QModelIndex current = m_shown->mapToSource(currentIndex());
    return current.isValid() ? current.row() : -1;
}

void ListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Not the tree's own: it repaints the two rows, and then announces the focus by a child
    // index of a tree, while this list is read as the table ReportListAccessible makes of it.
    viewport()->update();
    announceFocus(current);
    QAbstractItemView::currentChanged(current, previous);
    if (m_refiltering)
        return;
    // The row whose links are shown is the one marked: a focus that arrives without a click
    // (Tab into the list, a filter cleared) selects its row too.
    if (current.isValid() && !selectionModel()->isRowSelected(current.row(), current.parent()))
        selectionModel()->select(current,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QModelIndex row = m_shown->mapToSource(current);
    // With full-row selection a move to another cell of the same row is no move at all.
    if (!current.isValid() || !previous.isValid() || current.row() != previous.row())
        Q_EMIT currentRowChanged(row.isValid() ? row.row() : -1);
}

void ListView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // The tree's own would announce the change by a tree's child indexes; the focus event
    // already tells a screen reader which row it is on.
    QAbstractItemView::selectionChanged(selected, deselected);
}

void ListView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    announceFocus(currentIndex());
}

void ListView::announceFocus(const QModelIndex &current)
{
    if (!QAccessible::isActive() || !current.isValid() || !hasFocus())
        return;
    const auto *table =
        dynamic_cast<ItemViewAccessible *>(QAccessible::queryAccessibleInterface(this));
    const int child = table ? table->childIndexOf(current) : -1;
    if (child < 0)
        return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void ListView::setFullRowSelect(bool on)
{
    setSelectionBehavior(on ? SelectRows : SelectItems);
}

void ListView::setGridLines(bool on)
{
    m_gridLines = on;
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
//   0x6803000F = false     cells cannot be edited in place
//   0x6803001A = 16777215  background colour: white
void ListView::applyStartupSettings()
{
    setFullRowSelect(true);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setGridLines(true);
    setHeaderVisible(true);
    setAlternatingRowColors(true);
    setEditTriggers(NoEditTriggers);
    // A dark desktop draws light text: a white list would hide it, so the palette's own base
    // stays.
    if (!isDarkPalette(palette()))
        setBackgroundColour(QColor(255, 255, 255));
    stretchWidestColumn();
}

// Column widths that add up to the list's own width leave nothing for its frame and a vertical
// scroll bar; the widest column gives up (or takes) the difference instead of a horizontal
// scroll bar appearing.
void ListView::stretchWidestColumn()
{
    int widest = -1;
    for (int column = 0; column < m_shown->columnCount(); ++column) {
        if (!isColumnHidden(column) && (widest < 0 || columnWidth(column) > columnWidth(widest)))
            widest = column;
    }
    if (widest >= 0)
        header()->setSectionResizeMode(widest, QHeaderView::Stretch);
}

void ListView::setChoosableColumns(const QList<int> &columns)
{
    m_choosableColumns = columns;
    QHeaderView *columnHeader = header();
    for (QAction *old : columnHeader->actions())
        delete old;
    for (int column : columns) {
        auto *choice = new QAction(
            m_shown->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), columnHeader);
        choice->setCheckable(true);
        choice->setChecked(!isColumnHidden(column));
        connect(choice, &QAction::toggled, this, [this, column](bool shown) {
            setColumnHidden(column, !shown);
            updateColumnChoices();
        });
        columnHeader->addAction(choice);
    }
    columnHeader->setContextMenuPolicy(Qt::ActionsContextMenu);
    updateColumnChoices();
}

void ListView::updateColumnChoices()
{
    const QList<QAction *> choices = header()->actions();
    const auto shown = std::count_if(m_choosableColumns.cbegin(), m_choosableColumns.cend(),
                                     [this](int column) { return !isColumnHidden(column); });
    for (qsizetype i = 0; i < choices.size() && i < m_choosableColumns.size(); ++i) {
        const bool visible = !isColumnHidden(m_choosableColumns.at(i));
        const QSignalBlocker quiet(choices.at(i));
        choices.at(i)->setChecked(visible);
        // The list never loses its last column.
        choices.at(i)->setEnabled(!visible || shown > 1);
    }
}

bool ListView::restoreColumns(const QByteArray &state)
{
    QHeaderView *columnHeader = header();
    const QByteArray before = columnHeader->saveState();
    if (!columnHeader->restoreState(state))
        return false;
    bool anyShown = false;
    bool onlyChoosable = true;
    for (int column = 0; column < m_shown->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        anyShown = true;
        onlyChoosable = onlyChoosable && m_choosableColumns.contains(column);
    }
    if (!anyShown || !onlyChoosable) {
        columnHeader->restoreState(before);
        return false;
    }
    updateColumnChoices();
    // The header only draws the sort it was given; the rows must follow it.
    sortByColumn(columnHeader->sortIndicatorSection(), columnHeader->sortIndicatorOrder());
    return true;
}

void ListView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (m_gridLines)
        drawGridLines();
}

// The lines between the rows shown and between their cells, one device pixel wide on the last
// pixel of each row and column, filled as rectangles in one pass over the rows painted: a
// drawn line is blended pixel by pixel and cost as much as a row's text.
void ListView::drawGridLines()
{
    QPainter painter(viewport());
    // The scale of the device painted on, which is not the screen's when the list is rendered
    // into an image.
    const qreal ratio = painter.deviceTransform().m11();
    // The last device pixel of the logical pixel `at`.
    const auto lastPixelOf = [ratio](int at) { return qRound((at + 1) * ratio) - 1; };
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    const QColor colour = palette().color(QPalette::Mid);
    const int width = lastPixelOf(viewport()->width() - 1) + 1;
    const int height = viewport()->height();
    int top = 0;
    int bottom = -1;
    for (QModelIndex row = indexAt(QPoint(0, 0)); row.isValid() && bottom < height;
         row = indexBelow(row)) {
        const QRect rect = visualRect(row);
        if (bottom < 0)
            top = qRound(rect.top() * ratio);
        bottom = rect.bottom();
        painter.fillRect(0, lastPixelOf(bottom), width, 1, colour);
    }
    if (bottom < 0)
        return;
    for (int column = 0; column < m_shown->columnCount(); ++column) {
        if (isColumnHidden(column))
            continue;
        const int right = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.fillRect(lastPixelOf(right), top, 1, lastPixelOf(bottom) - top + 1, colour);
    }
}

} // namespace widgets
