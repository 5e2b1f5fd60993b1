#pragma once

#include "catalogue/requests.h"

#include <Qt>

namespace catalogue {

// A click on a column's header of the results asks for the whole result in that column's
// order: the first click ascending, the second reversed, the third back to the service's own.
// Columns with no order of their own (the remark) give back the service's order.
ListingOrder orderAfterHeaderClick(int column, ListingOrder current);

// The header's indicator for `order`: its column and direction, or nothing for the service's
// own order.
struct SortIndicator
{
    int column = -1;
    Qt::SortOrder direction = Qt::AscendingOrder;

    friend bool operator==(const SortIndicator &, const SortIndicator &) = default;
};
SortIndicator sortIndicatorOf(ListingOrder order);

} // namespace catalogue
