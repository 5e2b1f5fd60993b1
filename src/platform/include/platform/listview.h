#pragma once

#include <QColor>
#include <QTreeView>

#include <functional>

class QAbstractItemModel;

namespace platform {

class SortProxy;

// A report-style list: visible headers, text per cell, rows added at the end and a row-click
// notice carrying the row's index. The rows live in a flat table model the owner sets
// (setRowModel); the list's operations work on it through the standard item-model interface.
// Row indexes are 16-bit and count from 0 in the order rows were added, which is the row
// model's own order: a click on a header sorts what is shown by that column (again to reverse),
// but indexes, RowClick and selectedRow() stay those of the row model; a third click brings
// back the row model's order. When the row model is reset its new rows are sorted the same way;
// when it is cleared or replaced, rows are shown in its order again.
class ListView final : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListView)

public:
    explicit ListView(QWidget *parent = nullptr);

    // The table whose rows are shown, not owned. Its cells' display texts are shown; columns
    // sort by `sortRole` (a number sorts by value, a text locale-aware by `sortLocale`).
    void setRowModel(QAbstractItemModel *rows);
    QAbstractItemModel *rowModel() const;
    void setSortRole(int role);
    void setSortLocale(const QLocale &locale);

    // Names no columns and shows them all: the columns themselves are the row model's.
    void ResetColumns();
    // Names the row model's column `index` and sizes it; a width of 0 hides it. `reserved` is
    // accepted for call compatibility and unused.
    void AddColumn(qint16 index, const QString &header, qint16 widthPixels, qint32 reserved = 0);
    void ClearRows();
    qint16 RowCount() const;
    // `index` must be the current RowCount(); the row is always appended at the end. Does
    // nothing when the row model takes no more rows.
    void AddRow(qint16 index, const QString &firstCell, qint16 reserved1 = 0, qint16 reserved2 = 0);
    // `row` is the index the row was added under, whatever the order shown. Out-of-range rows
    // or columns are ignored: the list never fails on a bad index.
    void SetCellText(qint16 row, qint16 column, const QString &text, qint16 reserved = 0);

    // Shows only the rows `accepts` takes (by row-model index), in the order shown; an empty
    // function shows them all. The filter stays when the rows are replaced. The row with the
    // keyboard focus keeps it while it stays shown; when it is hidden, currentRowChanged(-1).
    void setRowFilter(std::function<bool(int row)> accepts);
    // How many rows are shown: all, or those the filter takes.
    int shownRowCount() const;

    // The row model's index of the selected row, -1 when none is selected.
    int selectedRow() const;
    // The row model's index of the row with the keyboard focus, -1 when there is none.
    int currentRow() const;

    // Look and behaviour switches; applyStartupSettings() documents which values the window uses.
    void setFullRowSelect(bool on);
    void setGridLines(bool on);
    void setHeaderVisible(bool on);
    void setBackgroundColour(QColor colour);
    // The start-up settings of the result list, in the order the window applies them.
    void applyStartupSettings();

    // Offers `columns` in the header's context menu, each to show or hide; the last column
    // shown cannot be hidden.
    void setChoosableColumns(const QList<int> &columns);
    // Widths, order, visibility and the sort from QHeaderView::saveState(). Refuses, and keeps
    // the columns as they are, a state it cannot read, one made for another set of columns, or
    // one that would show a column that is not choosable or none at all.
    bool restoreColumns(const QByteArray &state);

Q_SIGNALS:
    void RowClick(qint16 row);
    // The row with the keyboard focus is another one, whether a click, a key or a context menu
    // moved it: its row-model index, -1 when no row has it. Not emitted when the rows are
    // replaced: their owner knows.
    void currentRowChanged(int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void focusInEvent(QFocusEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

private:
    // Tells a screen reader which cell of the table it reads has the focus.
    void announceFocus(const QModelIndex &current);
    void stretchWidestColumn();
    void updateColumnChoices();

    SortProxy *m_shown = nullptr;
    QList<int> m_choosableColumns;
    bool m_gridLines = false;
};

} // namespace platform
