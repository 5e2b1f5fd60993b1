#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>

class QAbstractItemView;

namespace widgets {

// What the report list and the list box share as a screen reader meets them: rows of cells in
// the order on screen, after a header row where there is one, each cell pressable (that is a
// click on it), with the table interface over them. The two differ in their columns and
// header, which each says for itself below.
class ItemViewAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    ~ItemViewAccessible() override;

    // Installed once; makes ReportListAccessible the interface of every widgets::ListView and
    // ListBoxAccessible that of every widgets::ListBox.
    static void installFactory();

    // The model column of each column shown, left to right.
    virtual QList<int> shownColumns() const = 0;
    // 1 when a header row comes before the rows, else 0.
    virtual int headerRows() const = 0;
    // The child index of a model index of the view, -1 for one in a column not shown.
    int childIndexOf(const QModelIndex &index) const;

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

protected:
    ItemViewAccessible(QAbstractItemView *view, QAccessible::Role role);

private:
    bool changeRowSelection(int row, QItemSelectionModel::SelectionFlags how);
    // Cells are made when first asked for and kept until the rows change.
    void forgetCells();

    mutable QHash<int, QAccessible::Id> m_cells;
};

// The report list (ListView) as a table of the rows and columns shown, with its column headers,
// in the order on screen: columns the user chose away are not there at all, whatever the model
// holds. Child i is the header of shown column i for i < columns, else the cell of shown row
// i / columns - 1 and shown column i % columns.
class ReportListAccessible final : public ItemViewAccessible
{
public:
    explicit ReportListAccessible(QAbstractItemView *view);

    QAccessible::Role role() const override { return QAccessible::Table; }
    QList<int> shownColumns() const override;
    int headerRows() const override { return 1; }
};

// A list box (ListBox) as a list of its lines: child i is line i.
class ListBoxAccessible final : public ItemViewAccessible
{
public:
    explicit ListBoxAccessible(QAbstractItemView *view);

    QAccessible::Role role() const override { return QAccessible::List; }
    QList<int> shownColumns() const override;
    int headerRows() const override { return 0; }
};

} // namespace widgets
