#pragma once

#include <QColor>
#include <QTreeView>

#include <functional>

class QAbstractItemModel;

namespace widgets {

class SortProxy;

// A report-style list over a flat table model its owner sets (setRowModel): the model's header
// texts over its columns, its display texts in the cells, and a row-click notice carrying the
// row's index in the model. A click on a header sorts what is shown by that column (again to
// reverse, a third time to bring back the model's order), but indexes, RowClick, currentRow()
// and selectedRow() stay those of the row model. When the row model is reset its new rows are
// sorted the same way; another model is shown in its own order. The row with the keyboard focus
// is always the selected one.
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
    void RowClick(int row);
    // The row with the keyboard focus is another one, whether a click, a key or a context menu
    // moved it: its row-model index, -1 when no row has it. Not emitted when the rows are
    // replaced: their owner knows.
    void currentRowChanged(int row);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Tells a screen reader which cell of the table it reads has the focus.
    void announceFocus(const QModelIndex &current);
    void stretchWidestColumn();
    void drawGridLines();
    void updateColumnChoices();

    SortProxy *m_shown = nullptr;
    QList<int> m_choosableColumns;
    bool m_gridLines = false;
    bool m_refiltering = false; // while a new row filter moves the focus
};

} // namespace widgets
