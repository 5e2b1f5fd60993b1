/*
 * Presents a report list or a list box to assistive technology as rows of cells. The factory picks
 * an interface by the view's class name; that interface makes a cell object when a child is first
 * asked for, registers it with Qt and remembers its id under the child index. A cell stores only
 * its shown row and column and goes back through its parent interface to the view for texts,
 * position and state. Child indexes count row by row over the shown columns, header row first, and
 * child(), indexOfChild(), cellAt() and childIndexOf() must agree on that numbering.
 */
#include "itemviewaccessible.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>
#include <QTreeView>

#include <algorithm>

namespace widgets {

namespace {

// One header or cell of the table, by its place among the rows and columns shown. What it
// says is read from the view whenever asked, so it is never stale.
class ListCellAccessible final : public QAccessibleInterface,
                                 public QAccessibleTableCellInterface,
                                 public QAccessibleActionInterface
{
public:
    // `row` -1 is the header row.
    ListCellAccessible(QAbstractItemView *view, int row, int column)
        : m_view(view)
        , m_row(row)
        , m_column(column)
    {
    }

    bool isHeader() const { return m_row < 0; }
    int shownRow() const { return m_row; }
    int shownColumn() const { return m_column; }

    bool isValid() const override
    {
        // The view may be gone, the column hidden or the row removed since the cell was made; a
        // header depends only on its column.
        return m_view && owner() && m_column < owner()->shownColumns().size() &&
               (isHeader() || m_row < m_view->model()->rowCount());
    }
    QObject *object() const override { return nullptr; }
    QAccessible::Role role() const override
    {
        if (isHeader())
            return QAccessible::ColumnHeader;
        // Only the report list has a header row, so this tells a table's cell from a list box's
        // line.
        return owner() && owner()->headerRows() > 0 ? QAccessible::Cell : QAccessible::ListItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A header has no model index, so it leaves before index() is used.
        if (isHeader())
            return state;
        const QRect shown = m_view->visualRect(index());
        // Both rectangles are in viewport coordinates; a cell that is partly scrolled out still
        // counts as visible.
        state.invisible = !shown.intersects(m_view->viewport()->rect());
        state.offscreen = state.invisible;
        state.focusable = true;
        state.selectable = true;
        state.selected = isSelected();
        // Focus goes by row: each cell of the current row reports it, whichever column is current.
        state.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        if (isHeader())
            return t == QAccessible::Name
                       ? m_view->model()->headerData(logicalColumn(), Qt::Horizontal).toString()
                       : QString();
        switch (t) {
        case QAccessible::Name:
            return index().data(Qt::DisplayRole).toString();
        case QAccessible::Description:
            return index().data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (isHeader()) {
            // Only an interface with a header row makes header cells, and that one belongs to a
            // QTreeView, so the cast holds.
            const QHeaderView *header = qobject_cast<const QTreeView *>(m_view.data())->header();
            const QRect section(header->sectionViewportPosition(logicalColumn()), 0,
                                header->sectionSize(logicalColumn()), header->height());
            return {header->viewport()->mapToGlobal(section.topLeft()), section.size()};
        }
        const QRect cell = m_view->visualRect(index());
        return {m_view->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets a bare void pointer, so it must already point at the requested base:
        // each base sits at its own offset in the object.
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        // Headers offer no actions, hence no action interface.
        if (type == QAccessible::ActionInterface && !isHeader())
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        const ItemViewAccessible *table = owner();
        // The header row comes first among the children, so a header's child index is simply its
        // shown column.
        QAccessibleInterface *header =
            table && table->headerRows() > 0 ? table->child(m_column) : nullptr;
        return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    bool isSelected() const override
    {
        return !isHeader() && m_view->selectionModel() &&
               m_view->selectionModel()->isRowSelected(m_row, m_view->rootIndex());
    }
    QAccessibleInterface *table() const override { return parent(); }

    // Pressing a cell is clicking it: its row becomes the current one and the view says it was
    // clicked, so that whatever a click does (list a record's links, open a link) happens, by
    // the same rules.
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString &name) override
    {
        if (isHeader() || !isValid())
            return;
        if (name == setFocusAction()) {
            m_view->setFocus(Qt::OtherFocusReason);
            m_view->setCurrentIndex(index());
        } else if (name == pressAction()) {
            // The row becomes current before the signal goes out, so that slots asking the view
            // for its current row find the pressed one. Setting the current index does not emit
            // clicked() by itself.
            m_view->setCurrentIndex(index());
            Q_EMIT m_view->clicked(index());
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    const ItemViewAccessible *owner() const
    {
        // Null when the view is gone or its interface is of another kind; isValid() tests for
        // that.
        return dynamic_cast<const ItemViewAccessible *>(parent());
    }
    // With shown columns {2, 0}, shown column 0 is model column 2; a column no longer shown gives
    // -1.
    int logicalColumn() const { return owner() ? owner()->shownColumns().value(m_column, -1) : -1; }
    QModelIndex index() const
    {
        return m_view->model()->index(m_row, logicalColumn(), m_view->rootIndex());
    }

    // Becomes null when the view is destroyed, which a registered cell may outlive.
    QPointer<QAbstractItemView> m_view;
    int m_row;
    int m_column;
};

QAccessibleInterface *itemViewFactory(const QString &className, QObject *object)
{
    // Every widget comes here, some while they are still being made: only a view is cast.
    auto *view = qobject_cast<QAbstractItemView *>(object);
    if (!view)
        return nullptr;
    if (className == QLatin1String("widgets::ListView"))
        return new ReportListAccessible(view);
    if (className == QLatin1String("widgets::ListBox"))
        return new ListBoxAccessible(view);
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

ItemViewAccessible::ItemViewAccessible(QAbstractItemView *view, QAccessible::Role role)
    : QAccessibleWidget(view, role)
{
}

ItemViewAccessible::~ItemViewAccessible()
{
    // Qt's registry owns the cells and m_cells holds just their ids, so they have to be deleted
    // explicitly.
    forgetCells();
}

void ItemViewAccessible::installFactory()
{
    // The static's initialiser runs once, so repeated calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(itemViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

int ItemViewAccessible::childIndexOf(const QModelIndex &index) const
{
    const QList<int> columns = shownColumns();
    const int column = static_cast<int>(columns.indexOf(index.column()));
    if (!index.isValid() || column < 0)
        return -1;
    // With shown columns {2, 0} and a header row, model row 4, column 0 gives (4 + 1) * 2 + 1 =
    // 11.
    return (index.row() + headerRows()) * static_cast<int>(columns.size()) + column;
}

QAbstractItemView *ItemViewAccessible::view() const
{
    return static_cast<QAbstractItemView *>(widget());
}

ReportListAccessible::ReportListAccessible(QAbstractItemView *view)
    : ItemViewAccessible(view, QAccessible::Table)
{
}

QList<int> ReportListAccessible::shownColumns() const
{
    const QHeaderView *header = qobject_cast<const QTreeView *>(view())->header();
    QList<int> columns;
    // Walks the sections in screen order, which differs from model order once columns are moved:
    // order 2, 0, 1 with 0 hidden gives {2, 1}.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.append(logical);
    }
    return columns;
}

ListBoxAccessible::ListBoxAccessible(QAbstractItemView *view)
    : ItemViewAccessible(view, QAccessible::List)
{
}

QList<int> ListBoxAccessible::shownColumns() const
{
    const auto *list = qobject_cast<const QListView *>(view());
    return {list ? list->modelColumn() : 0};
}

int ItemViewAccessible::columnCount() const
{
    return static_cast<int>(shownColumns().size());
}

int ItemViewAccessible::rowCount() const
{
    return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
}

int ItemViewAccessible::childCount() const
{
    // Five rows of three columns under a header make (5 + 1) * 3 = 18 children; with no rows the
    // three headers remain.
    return (rowCount() + headerRows()) * columnCount();
}

QAccessibleInterface *ItemViewAccessible::child(int index) const
{
    const int columns = columnCount();
    // With every column hidden there are no children, and the divisions below must not be reached.
    if (index < 0 || columns == 0 || index >= childCount())
        return nullptr;
    // The same index yields the same object until the cells are forgotten.
    if (const auto known = m_cells.constFind(index); known != m_cells.constEnd())
        return QAccessible::accessibleInterface(*known);
    // With three columns and a header row, index 7 is row 7 / 3 - 1 = 1, column 1; indexes 0 to 2
    // give row -1, the header.
    auto *cell = new ListCellAccessible(view(), index / columns - headerRows(), index % columns);
    // Registering hands the cell to Qt; the id is what finds it again and deletes it.
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int ItemViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Any header, cell or line of this view's, whatever its role.
    const auto *cell = dynamic_cast<const ListCellAccessible *>(child);
    // Turns away foreign interfaces, cells whose place no longer exists and cells of another view.
    if (!cell || !cell->isValid() || cell->parent() == nullptr ||
        cell->parent()->object() != view())
        return -1;
    // The inverse of child(): a header's row of -1 cancels the header row, leaving its column.
    return (cell->shownRow() + headerRows()) * columnCount() + cell->shownColumn();
}

QAccessibleInterface *ItemViewAccessible::childAt(int x, int y) const
{
    const QPoint inViewport = view()->viewport()->mapFromGlobal(QPoint(x, y));
    // A point on no item gives an invalid index, whose column of -1 is not among those shown, and
    // so no child.
    const int index = childIndexOf(view()->indexAt(inViewport));
    return index < 0 ? nullptr : child(index);
}

void *ItemViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *ItemViewAccessible::cellAt(int row, int column) const
{
    // The column must be checked here, since one too large would land on a cell of the next row;
    // child() refuses a row past the end.
    if (row < 0 || column < 0 || column >= columnCount())
        return nullptr;
    return child((row + headerRows()) * columnCount() + column);
}

QString ItemViewAccessible::columnDescription(int column) const
{
    const int logical = shownColumns().value(column, -1);
    return logical < 0 ? QString()
                       : view()->model()->headerData(logical, Qt::Horizontal).toString();
}

int ItemViewAccessible::selectedRowCount() const
{
    return static_cast<int>(selectedRows().size());
}

int ItemViewAccessible::selectedCellCount() const
{
    // Selection is counted in whole rows, so hidden columns add nothing.
    return selectedRowCount() * columnCount();
}

QList<QAccessibleInterface *> ItemViewAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (int row : selectedRows()) {
        for (int column = 0; column < columnCount(); ++column)
            cells.append(cellAt(row, column));
    }
    return cells;
}

QList<int> ItemViewAccessible::selectedRows() const
{
    QList<int> rows;
    if (!view()->selectionModel())
        return rows;
    for (const QModelIndex &row : view()->selectionModel()->selectedRows())
        rows.append(row.row());
    // The selection model promises no order; sorting also puts selectedCells() in screen order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool ItemViewAccessible::isRowSelected(int row) const
{
    return view()->selectionModel() &&
           view()->selectionModel()->isRowSelected(row, view()->rootIndex());
}

bool ItemViewAccessible::selectRow(int row)
{
    // Replaces the whole selection but leaves the current index where it is.
    return changeRowSelection(row, QItemSelectionModel::ClearAndSelect);
}

bool ItemViewAccessible::unselectRow(int row)
{
    return changeRowSelection(row, QItemSelectionModel::Deselect);
}

bool ItemViewAccessible::changeRowSelection(int row, QItemSelectionModel::SelectionFlags how)
{
    // A row out of range gives an invalid index and so the answer false.
    const QModelIndex index = view()->model()->index(row, 0, view()->rootIndex());
    if (!index.isValid() || !view()->selectionModel())
        return false;
    // The Rows flag widens column 0 to the full row; without it selectedRows() would miss the row
    // in a table of several columns.
    view()->selectionModel()->select(index, how | QItemSelectionModel::Rows);
    return true;
}

void ItemViewAccessible::modelChange(QAccessibleTableModelChangeEvent *)
{
    // A cell's row and column are fixed when it is made, so inserted or removed rows would leave
    // kept cells at the wrong place. They are all dropped, whatever the change, and made anew on
    // request.
    forgetCells();
}

void ItemViewAccessible::forgetCells()
{
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    // The ids now name deleted interfaces, so child() must not find them.
    m_cells.clear();
}

} // namespace widgets
