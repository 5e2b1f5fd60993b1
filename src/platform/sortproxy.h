#pragma once

#include <QAbstractProxyModel>
#include <QCollator>
#include <QList>
#include <QStringList>

#include <functional>

namespace platform {

// Shows a flat table's rows in the order of one column, or in the source's own order. The order
// is a snapshot: it is taken when sort() is called and kept until the next sort(). A reset of
// the source is sorted again by the same column and direction (a new page is shown the way the
// user sorted the last); rows removed, or another source, bring back the source's order. Rows
// appended to the source while sorted appear at the end.
//
// Sorting asks each row's cell once for sortRole(): a number sorts by value and before any text,
// a text by the collator (locale-aware, digits as numbers). Sort keys are computed once per
// sort(), never per comparison; equal keys keep the source's order in either direction.
//
// A row filter may hide rows; it combines with the order (the rows it keeps, in the order shown)
// and outlives a reset of the source, so a new page is filtered as it arrives. Row changes of
// the source while it filters are shown as a reset.
//
// Also holds the column headers the list was given, which take the place of the source's.
class SortProxy final : public QAbstractProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortProxy)

public:
    explicit SortProxy(QObject *parent = nullptr);
    ~SortProxy() override;

    void setSourceModel(QAbstractItemModel *source) override;

    // The role sort() reads; Qt::DisplayRole unless set.
    void setSortRole(int role);
    void setSortLocale(const QLocale &locale);
    // The sorted column, -1 while rows are in the source's order.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // An empty header text leaves the source's header for that column.
    void setColumnHeader(int column, const QString &text);
    void clearColumnHeaders();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Of the rows shown, not the source's (which may hold rows the filter hides).
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A column out of range (-1 included) restores the source's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Shows only the source rows `accepts` takes (by source row); an empty function shows all.
    // A reset of this model.
    void setRowFilter(std::function<bool(int sourceRow)> accepts);

Q_SIGNALS:
    // The source lost rows or was replaced, so that the order was dropped: rows are in the
    // source's order again. Not emitted for a reset of this model's own (a new filter).
    void orderDropped();

public:
private:
    void setOrder(QList<int> order);
    // Every source row, in the order of the sort column and direction.
    QList<int> sortedRows() const;
    // The source rows to show, in the order shown, and whether that differs from the source's.
    QList<int> shownRows() const;
    bool needsMapping() const { return !m_fullOrder.isEmpty() || m_accepts; }
    void applyMapping(const QList<int> &shown);
    void forgetOrder();
    void beginSourceReset();
    // A reset of the source: its new rows sorted as the last ones were.
    void endSourceReset();
    // Any other change shown as a reset: the source's order comes back.
    void endSourceChange();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles);
    void sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex &parent);
    bool isMapped() const { return m_mapped; }

    QCollator m_collator;
    int m_sortRole = Qt::DisplayRole;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // Every source row in sorted order; empty while unsorted.
    QList<int> m_fullOrder;
    std::function<bool(int)> m_accepts;
    // Proxy row -> source row and back (-1 for a hidden row); both unused while rows are shown
    // all and in the source's order.
    QList<int> m_sourceRowOf;
    QList<int> m_proxyRowOf;
    bool m_mapped = false;
    // Set between a source change's begin and end signals when it is shown as a reset (rows
    // removed, or inserted anywhere but at the end, while sorted; moves; layout changes).
    bool m_resetting = false;
    QStringList m_headers;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace platform
