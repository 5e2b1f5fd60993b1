#pragma once

#include <QCollator>
#include <QCollatorSortKey>
#include <QSortFilterProxyModel>

#include <functional>
#include <optional>
#include <vector>

namespace widgets {

// Shows a flat table's rows sorted by one column, and only those a row filter takes.
//
// Sorting reads each row's cell once for sortRole(): a number (int or qlonglong) sorts by value
// and before any text, a text by the collator (locale-aware, digits as numbers). The keys are
// made once per sort, for every row at once, and compared as keys; Qt's own lessThan() would
// collate the two texts afresh on each of the n log n comparisons. Equal keys keep the source's
// order in either direction. A reset of the source is sorted again by the same column and
// direction, so a new page is shown the way the user sorted the last.
//
// The row filter outlives a reset of the source, so a new page is filtered as it arrives.
class SortProxy final : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortProxy)

public:
    explicit SortProxy(QObject *parent = nullptr);
    ~SortProxy() override;

    void setSourceModel(QAbstractItemModel *source) override;
    void setSortLocale(const QLocale &locale);
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Shows only the source rows `accepts` takes (by source row); an empty function shows all.
    void setRowFilter(std::function<bool(int sourceRow)> accepts);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    struct Key
    {
        std::optional<qint64> number;
        QCollatorSortKey text;
    };
    // Makes the keys of `column` for every source row, unless they are made already.
    void makeKeys(int column) const;
    void forgetKeys() const { m_keysColumn = -1; }

    QCollator m_collator;
    std::function<bool(int)> m_accepts;
    // The keys of the last sort, by source row; made again when the rows or their data change.
    mutable std::vector<Key> m_keys;
    mutable int m_keysColumn = -1;
    QList<QMetaObject::Connection> m_sourceConnections;
};

} // namespace widgets
