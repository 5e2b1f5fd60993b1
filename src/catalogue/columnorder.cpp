#include "catalogue/columnorder.h"

#include "catalogue/recordmodel.h"

namespace catalogue {

namespace {

struct ColumnOrders
{
    int column;
    ListingOrder first;
    ListingOrder second;
};

// The update time runs newest first in the service's own order, so its first click shows the
// oldest first and its second the newest, as an explicit choice.
constexpr ColumnOrders Orders[] = {
    {RecordModel::CategoryColumn, ListingOrder::Category, ListingOrder::CategoryDescending},
    {RecordModel::TitleColumn, ListingOrder::Title, ListingOrder::TitleDescending},
    {RecordModel::UpdateTimeColumn, ListingOrder::Oldest, ListingOrder::Newest},
};

} // namespace

ListingOrder orderAfterHeaderClick(int column, ListingOrder current)
{
    for (const ColumnOrders &orders : Orders) {
        if (orders.column != column)
            continue;
        if (current == orders.first)
            return orders.second;
        // The second order of the time column is the service's own, which the third click
        // gives back; a click after it starts the cycle again.
        if (current == orders.second && current != ListingOrder::Newest)
            return ListingOrder::Newest;
        return orders.first;
    }
    return ListingOrder::Newest;
}

SortIndicator sortIndicatorOf(ListingOrder order)
{
    switch (order) {
    case ListingOrder::Newest:
        break;
    case ListingOrder::Oldest:
        return {RecordModel::UpdateTimeColumn, Qt::AscendingOrder};
    case ListingOrder::Title:
        return {RecordModel::TitleColumn, Qt::AscendingOrder};
    case ListingOrder::TitleDescending:
        return {RecordModel::TitleColumn, Qt::DescendingOrder};
    case ListingOrder::Category:
        return {RecordModel::CategoryColumn, Qt::AscendingOrder};
    case ListingOrder::CategoryDescending:
        return {RecordModel::CategoryColumn, Qt::DescendingOrder};
    }
    return {};
}

} // namespace catalogue
