#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QTreeView>

namespace platform {

// The rows and columns behind ListView: plain text cells, rows only ever appended at the end.
class ListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListModel)

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void resetColumns();
    // Inserts a column at `index` (clamped to the current column count).
    void insertColumn(int index, const QString &header);
    void clearRows();
    // Appends a row whose first cell holds `firstCell`; the other cells start empty.
    void appendRow(const QString &firstCell);
    // Appends many rows with one notice to the views; each row holds its cells from column 0.
    void appendRows(QList<QStringList> rows);
    // Out-of-range rows or columns are ignored: the list never fails on a bad index.
    void setCellText(int row, int column, const QString &text);

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
};

// A report-style list: visible headers, text per cell, rows added at the end and a row-click
// notice carrying the row's index. Row indexes are 16-bit and count from 0 in the order rows
// were added.
class ListView final : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListView)

public:
    explicit ListView(QWidget *parent = nullptr);

    void ResetColumns();
    // A width of 0 hides the column. `reserved` is accepted for call compatibility and unused.
    void AddColumn(qint16 index, const QString &header, qint16 widthPixels, qint32 reserved = 0);
    void ClearRows();
    qint16 RowCount() const;
    // `index` must be the current RowCount(); the row is always appended at the end.
    void AddRow(qint16 index, const QString &firstCell, qint16 reserved1 = 0, qint16 reserved2 = 0);
    void SetCellText(qint16 row, qint16 column, const QString &text, qint16 reserved = 0);
    // Appends whole rows at once, cells from column 0, up to the 16-bit row limit. A page of
    // thousands of rows costs one view update instead of one per cell.
    void AppendRows(QList<QStringList> rows);

    // Look and behaviour switches; applyStartupSettings() documents which values the window uses.
    void setFullRowSelect(bool on);
    void setGridLines(bool on);
    void setHeaderVisible(bool on);
    void setBackgroundColour(QColor colour);
    // The start-up settings of the result list, in the order the window applies them.
    void applyStartupSettings();

Q_SIGNALS:
    void RowClick(qint16 row);

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

private:
    void stretchWidestColumn();

    ListModel *m_model = nullptr;
    bool m_gridLines = false;
};

} // namespace platform
