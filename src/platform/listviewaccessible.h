#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>

class QAbstractItemView;

namespace platform {

// A list as a screen reader should meet it. The report list (ListView) is a table of the rows
// and columns shown, with its column headers, in the order on screen: columns it hides (the
// record id, columns the user chose away) are not there at all, whatever the model holds.
// Child i is the header of shown column i for i < columns, else the cell of shown row
// i / columns - 1 and shown column i % columns. A list box (ListBox) is a list of its lines,
// child i being line i. A cell or line can be pressed: that is a click on it.
class ListViewAccessible final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit ListViewAccessible(QAbstractItemView *view);
    ~ListViewAccessible() override;

    // Installed once; makes this the interface of every platform::ListView and ListBox.
    static void installFactory();
    // The child index of a model index of the view, -1 for one in a hidden column.
    static int childIndexOf(const QAbstractItemView *view, const QModelIndex &index);

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface *cellAt(int row, int column) const override;
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    QAbstractItemView *view() const;
    // The model column of each column shown, left to right.
    QList<int> shownColumns() const;

private:
    bool changeRowSelection(int row, QItemSelectionModel::SelectionFlags how);
    // Cells are made when first asked for and kept until the rows change.
    void forgetCells();

    mutable QHash<int, QAccessible::Id> m_cells;
};

} // namespace platform
