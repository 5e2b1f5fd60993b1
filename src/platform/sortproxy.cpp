/*
 * Keeps two row tables between a flat source model and its views, so that sorting and filtering
 * leave the source as it is. sort() builds the full order of source rows, shownRows() drops the
 * filtered ones from it, and applyMapping() turns the result into the tables that mapToSource()
 * and mapFromSource() read. Source changes arrive as pairs of signals: the first opens a reset,
 * insertion or removal on this model and the second closes it, so both handlers must agree on
 * which was opened. With neither an order nor a filter, row numbers pass through unchanged.
 */
#include "sortproxy.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace platform {

SortProxy::SortProxy(QObject *parent)
    : QAbstractProxyModel(parent)
{
    // With this mode on, "item 2" sorts before "item 10".
    m_collator.setNumericMode(true);
}

SortProxy::~SortProxy() = default;

void SortProxy::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    // Cut one by one by handle, so that connections made elsewhere between the two models survive.
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    QAbstractProxyModel::setSourceModel(source);
    // Must follow the change of source: a filter that stays in force is run over the new source's
    // rows here.
    forgetOrder();
    if (source) {
        using M = QAbstractItemModel;
        m_sourceConnections = {
            connect(source, &M::modelAboutToBeReset, this, &SortProxy::beginSourceReset),
            connect(source, &M::modelReset, this, &SortProxy::endSourceReset),
            connect(source, &M::layoutAboutToBeChanged, this, &SortProxy::beginSourceReset),
            connect(source, &M::layoutChanged, this, &SortProxy::endSourceChange),
            connect(source, &M::rowsAboutToBeMoved, this, &SortProxy::beginSourceReset),
            connect(source, &M::rowsMoved, this, &SortProxy::endSourceChange),
            connect(source, &M::columnsAboutToBeMoved, this, &SortProxy::beginSourceReset),
            connect(source, &M::columnsMoved, this, &SortProxy::endSourceChange),
            connect(source, &M::dataChanged, this, &SortProxy::sourceDataChanged),
            connect(source, &M::headerDataChanged, this, &M::headerDataChanged),
            connect(source, &M::rowsAboutToBeInserted, this,
                    &SortProxy::sourceRowsAboutToBeInserted),
            connect(source, &M::rowsInserted, this, &SortProxy::sourceRowsInserted),
            connect(source, &M::rowsAboutToBeRemoved, this, &SortProxy::sourceRowsAboutToBeRemoved),
            connect(source, &M::rowsRemoved, this, &SortProxy::sourceRowsRemoved),
            connect(source, &M::columnsAboutToBeInserted, this,
                    [this](const QModelIndex &, int first, int last) {
                        // Columns are not reordered by this model, so the source's column numbers
                        // serve as they are.
                        beginInsertColumns({}, first, last);
                    }),
            connect(source, &M::columnsInserted, this, [this] { endInsertColumns(); }),
            connect(source, &M::columnsAboutToBeRemoved, this,
                    [this](const QModelIndex &, int first, int last) {
                        beginRemoveColumns({}, first, last);
                    }),
            connect(source, &M::columnsRemoved, this, [this] { endRemoveColumns(); }),
        };
    }
    endResetModel();
    Q_EMIT orderDropped();
}

void SortProxy::setSortRole(int role)
{
    // Does not sort again by itself: the role is read at the next sort(), or when a reset of the
    // source repeats the sort.
    m_sortRole = role;
}

void SortProxy::setSortLocale(const QLocale &locale)
{
    m_collator.setLocale(locale);
}

void SortProxy::setColumnHeader(int column, const QString &text)
{
    if (column < 0)
        return;
    // Growing the list fills the gap with empty texts, which headerData() passes over: naming
    // column 3 first leaves columns 0 to 2 with the source's headers. A text for a column the
    // source does not have yet is stored without a signal.
    if (column >= m_headers.size())
        m_headers.resize(column + 1);
    m_headers[column] = text;
    if (column < columnCount())
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void SortProxy::clearColumnHeaders()
{
    // Taken before the list is cleared, and limited to the columns that exist, so the signal names
    // no column out of range.
    const int named = std::min(static_cast<int>(m_headers.size()), columnCount());
    m_headers.clear();
    if (named > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, named - 1);
}

QModelIndex SortProxy::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex SortProxy::parent(const QModelIndex &) const
{
    return {};
}

int SortProxy::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return isMapped() ? static_cast<int>(m_sourceRowOf.size()) : sourceModel()->rowCount();
}

int SortProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

bool SortProxy::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QModelIndex SortProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    const int row = isMapped() ? m_sourceRowOf.at(proxyIndex.row()) : proxyIndex.row();
    return sourceModel()->index(row, proxyIndex.column());
}

QModelIndex SortProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.parent().isValid())
        return {};
    // A hidden row is stored as -1, and a source row beyond the table also yields -1; both end as
    // an invalid index.
    const int row = isMapped() ? m_proxyRowOf.value(sourceIndex.row(), -1) : sourceIndex.row();
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QVariant SortProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    if (orientation == Qt::Vertical) {
        // A row's label is looked up by its source row, so it travels with the row when the order
        // changes.
        const int row = isMapped() && section >= 0 && section < m_sourceRowOf.size()
                            ? m_sourceRowOf.at(section)
                            : section;
        return sourceModel()->headerData(row, orientation, role);
    }
    // A first click on a header sorts A to Z, whatever the style's habit.
    if (role == Qt::InitialSortOrderRole)
        return Qt::AscendingOrder;
    if (role == Qt::DisplayRole && section >= 0 && section < m_headers.size() &&
        !m_headers.at(section).isEmpty())
        return m_headers.at(section);
    return sourceModel()->headerData(section, orientation, role);
}

void SortProxy::sort(int column, Qt::SortOrder order)
{
    if (!sourceModel() || column < 0 || column >= columnCount()) {
        m_sortColumn = -1;
        m_sortOrder = Qt::AscendingOrder;
        // With no order kept there is nothing to undo, and the views are spared a layout change.
        // Otherwise the filter is applied afresh to the source's own order.
        if (!m_fullOrder.isEmpty()) {
            m_fullOrder.clear();
            setOrder(shownRows());
        }
        return;
    }
    m_sortColumn = column;
    m_sortOrder = order;
    m_fullOrder = sortedRows();
    setOrder(shownRows());
}

QList<int> SortProxy::sortedRows() const
{
    const QAbstractItemModel *source = sourceModel();
    const int column = m_sortColumn;
    const int rows = source->rowCount();
    std::vector<qint64> numbers(static_cast<std::size_t>(rows));
    std::vector<bool> isNumber(static_cast<std::size_t>(rows));
    std::vector<QCollatorSortKey> texts;
    texts.reserve(static_cast<std::size_t>(rows));
    const QString noText;
    for (int row = 0; row < rows; ++row) {
        const QVariant value = source->index(row, column).data(m_sortRole);
        const auto at = static_cast<std::size_t>(row);
        // Only int and qint64 cells count as numbers; a double, or a string of digits, is compared
        // as text.
        isNumber[at] = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
        if (isNumber[at])
            numbers[at] = value.toLongLong();
        // Number rows get a key for the empty text as a placeholder, so that texts can be indexed
        // by source row like the other two vectors.
        texts.push_back(m_collator.sortKey(isNumber[at] ? noText : value.toString()));
    }
    // Works on source row numbers, not on values. For the cells "b", 10, "a", 2 in rows 0 to 3,
    // ascending order gives 3, 1, 2, 0: numbers by value first, then texts.
    const auto less = [&](int a, int b) {
        const auto i = static_cast<std::size_t>(a);
        const auto j = static_cast<std::size_t>(b);
        if (isNumber[i] != isNumber[j])
            return bool(isNumber[i]);
        if (isNumber[i])
            return numbers[i] < numbers[j];
        return texts[i].compare(texts[j]) < 0;
    };

    QList<int> sorted(rows);
    std::iota(sorted.begin(), sorted.end(), 0);
    // Descending swaps the arguments instead of reversing the sorted list, since a reversal would
    // also turn round rows with equal keys. Texts then come before numbers.
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(sorted.begin(), sorted.end(), less);
    else
        std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return less(b, a); });
    return sorted;
}

void SortProxy::setRowFilter(std::function<bool(int sourceRow)> accepts)
{
    // The number of rows shown may change, which a layout change cannot express. m_fullOrder is
    // left alone, so rows that a later filter lets back in return to their sorted places.
    beginResetModel();
    m_accepts = std::move(accepts);
    applyMapping(shownRows());
    endResetModel();
}

QList<int> SortProxy::shownRows() const
{
    if (!needsMapping() || !sourceModel())
        return {};
    QList<int> rows = m_fullOrder;
    // No sort is in force, so the filter picks from 0, 1, 2 and so on.
    if (rows.isEmpty()) {
        rows.resize(sourceModel()->rowCount());
        std::iota(rows.begin(), rows.end(), 0);
    }
    if (m_accepts)
        rows.removeIf([this](int row) { return !m_accepts(row); });
    return rows;
}

void SortProxy::applyMapping(const QList<int> &shown)
{
    // Held as a flag because an empty table is ambiguous: a filter that rejects every row leaves
    // m_sourceRowOf empty, and rowCount() must then give 0, not the source's count.
    m_mapped = needsMapping();
    m_sourceRowOf = m_mapped ? shown : QList<int>();
    m_proxyRowOf.clear();
    if (m_mapped) {
        // Every source row starts as hidden, then the shown ones are filled in. With four source
        // rows of which 2, 0, 3 are shown, the table becomes 1, -1, 0, 2.
        m_proxyRowOf.fill(-1, sourceModel() ? sourceModel()->rowCount() : 0);
        for (int proxyRow = 0; proxyRow < m_sourceRowOf.size(); ++proxyRow)
            m_proxyRowOf[m_sourceRowOf.at(proxyRow)] = proxyRow;
    }
}

void SortProxy::setOrder(QList<int> order)
{
    // Views may create persistent indexes in answer to this signal, so the list of them is read
    // only afterwards.
    Q_EMIT layoutAboutToBeChanged({}, VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList sources;
    sources.reserve(before.size());
    for (const QModelIndex &index : before)
        sources.append(mapToSource(index));

    // The dividing line of this method: the indexes above were translated to source cells by the
    // old tables, and those below come back through the new ones. Selections and the current row
    // thus stay on the same record; an index whose row is now hidden becomes invalid.
    applyMapping(order);

    QModelIndexList after;
    after.reserve(sources.size());
    for (const QModelIndex &index : std::as_const(sources))
        after.append(mapFromSource(index));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, VerticalSortHint);
}

void SortProxy::forgetOrder()
{
    m_fullOrder.clear();
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    // The filter stays: new rows are filtered as they come.
    applyMapping(shownRows());
}

void SortProxy::beginSourceReset()
{
    beginResetModel();
}

void SortProxy::endSourceReset()
{
    // The rows the source holds now are shown in the order the user chose for the last ones.
    if (m_sortColumn < 0 || m_sortColumn >= columnCount()) {
        // Closes the reset that beginSourceReset() opened, so this path must return without a
        // second endResetModel().
        endSourceChange();
        return;
    }
    // Sorted before the reset is closed, so that views first read the new rows in their final
    // order.
    m_fullOrder = sortedRows();
    applyMapping(shownRows());
    endResetModel();
}

void SortProxy::endSourceChange()
{
    forgetOrder();
    endResetModel();
    // Sent after the reset is closed, so a receiver finds the model complete and sortColumn() at
    // -1.
    Q_EMIT orderDropped();
}

void SortProxy::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                  const QList<int> &roles)
{
    if (!topLeft.isValid() || topLeft.parent().isValid())
        return;
    // Here both corners can be mapped, as the changed cells still form one block. The order is not
    // taken again: an edited cell keeps its place even if its new value belongs elsewhere.
    if (!isMapped() || topLeft.row() == bottomRight.row()) {
        const QModelIndex first = mapFromSource(topLeft);
        if (first.isValid()) // a hidden row changes nothing shown
            Q_EMIT dataChanged(first, mapFromSource(bottomRight), roles);
        return;
    }
    // The changed rows are scattered over the sorted order.
    Q_EMIT dataChanged(index(0, topLeft.column()), index(rowCount() - 1, bottomRight.column()),
                       roles);
}

void SortProxy::sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // Only rows added at the end of a sorted, unfiltered table can be shown as an insertion. With
    // 5 rows, first = 5 qualifies; first = 2 would renumber source rows 2 to 4 and leave the
    // tables wrong. The count is still the old one at this point.
    if (isMapped() && (m_accepts || first != sourceModel()->rowCount())) {
        m_resetting = true;
        beginResetModel();
        return;
    }
    beginInsertRows({}, first, last);
}

void SortProxy::sourceRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // Reads the choice made before the insertion and clears it in one step, so the next change
    // decides afresh.
    if (std::exchange(m_resetting, false)) {
        endSourceChange();
        return;
    }
    if (isMapped()) {
        // Only while sorted and unfiltered (anything else is a reset): the new rows come last,
        // in the order kept for a later filter too.
        for (int row = first; row <= last; ++row) {
            // The size is read before the row is appended below, which makes it the new row's
            // position: after 5 rows, source row 5 gets proxy row 5.
            m_proxyRowOf.append(static_cast<int>(m_sourceRowOf.size()));
            m_sourceRowOf.append(row);
            m_fullOrder.append(row);
        }
    }
    endInsertRows();
}

void SortProxy::sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    // The removed rows may be scattered over the order shown, and those after them get new source
    // numbers, so no single removal range would describe the change.
    if (isMapped()) {
        m_resetting = true;
        beginResetModel();
        return;
    }
    beginRemoveRows({}, first, last);
}

void SortProxy::sourceRowsRemoved(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    if (std::exchange(m_resetting, false)) {
        endSourceChange();
        return;
    }
    endRemoveRows();
}

} // namespace platform
