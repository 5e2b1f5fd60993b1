#pragma once

#include "session/loadstatus.h"
#include "session/searchhistory.h"

#include <QString>

#include <chrono>

namespace session {

// The status line's words for `status`, as whole sentences in the interface language.
// `timeLimit` is how long a load waits for data before it gives up, which a time-out states.
QString statusText(const session::LoadStatus &status, std::chrono::seconds timeLimit);

// A load under way for `seconds` (> 0) seconds.
QString loadingText(int seconds);

// How many of the page's `total` records the filter shows.
QString filteredCountText(int total, int shown);

// Where the page on screen lies in its listing: its number, and the page count when the service
// sent one (`pageCount` > 0).
QString pagePositionText(qint32 page, qint32 pageCount);

// The name of `field` as the field chooser shows it.
QString fieldName(catalogue::SearchField field);

// A line of the search history: the text, the field it looked in and its scope, if any.
QString pastSearchText(const PastSearch &search);

// What stands where the rows would be when a listing has no records, with the way on.
QString emptyListingText(const Listing &listing);

} // namespace session
