/*
 * Sorts by keys that are computed lazily and cached. The first lessThan() of a sort has makeKeys()
 * read the whole column, and later comparisons only look keys up by source row. forgetKeys() marks
 * the cache stale by resetting its column number, so whatever changes cell values, row positions
 * or collation has to call it before the next comparison.
 */
#include "sortproxy.h"

namespace widgets {

SortProxy::SortProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    m_collator.setNumericMode(true);
}

SortProxy::~SortProxy() = default;

void SortProxy::setSourceModel(QAbstractItemModel *source)
{
    // Without this, a replaced source would go on dropping the keys made for its successor.
    for (const QMetaObject::Connection &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    forgetKeys();
    if (source) {
        // Connected before the base class connects its own handlers, so that the keys are
        // forgotten before it sorts the changed rows again.
        using M = QAbstractItemModel;
        const auto forget = [this] { forgetKeys(); };
        m_sourceConnections = {
            connect(source, &M::modelAboutToBeReset, this, forget),
            connect(source, &M::layoutAboutToBeChanged, this, forget),
            connect(source, &M::rowsAboutToBeInserted, this, forget),
            connect(source, &M::rowsAboutToBeRemoved, this, forget),
            connect(source, &M::rowsAboutToBeMoved, this, forget),
            connect(source, &M::dataChanged, this, forget),
        };
    }
    QSortFilterProxyModel::setSourceModel(source);
}

void SortProxy::setSortLocale(const QLocale &locale)
{
    m_collator.setLocale(locale);
    // Keys made under the old locale can't be compared with new ones. Nothing is sorted here, so
    // the rows keep their order until the next sort.
    forgetKeys();
}

void SortProxy::sort(int column, Qt::SortOrder order)
{
    forgetKeys();
    QSortFilterProxyModel::sort(column, order);
}

void SortProxy::setRowFilter(std::function<bool(int sourceRow)> accepts)
{
    m_accepts = std::move(accepts);
    // The keys stay valid, because they are indexed by source row and cover the rows the filter
    // hides too.
    invalidateRowsFilter();
}

bool SortProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return !m_accepts || m_accepts(sourceRow);
}

bool SortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    makeKeys(left.column());
    const Key &a = m_keys[static_cast<std::size_t>(left.row())];
    const Key &b = m_keys[static_cast<std::size_t>(right.row())];
    // Exactly one side is a number: left comes first if it is the one. Past this test both are
    // numbers or both are texts.
    if (a.number.has_value() != b.number.has_value())
        return a.number.has_value();
    if (a.number)
        return *a.number < *b.number;
    return a.text.compare(b.text) < 0;
}

void SortProxy::makeKeys(int column) const
{
    const QAbstractItemModel *source = sourceModel();
    const int rows = source->rowCount();
    // The row count is checked as well as the column, so that lessThan() can't index past the end
    // of the keys.
    if (m_keysColumn == column && m_keys.size() == static_cast<std::size_t>(rows))
        return;
    m_keys.clear();
    m_keys.reserve(static_cast<std::size_t>(rows));
    const QString noText;
    for (int row = 0; row < rows; ++row) {
        const QVariant value = source->index(row, column).data(sortRole());
        const bool isNumber =
            value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
        // A number's text key is never compared; it is filled in because QCollatorSortKey has no
        // default constructor.
        m_keys.push_back({isNumber ? std::optional<qint64>(value.toLongLong()) : std::nullopt,
                          m_collator.sortKey(isNumber ? noText : value.toString())});
    }
    m_keysColumn = column;
}

} // namespace widgets
