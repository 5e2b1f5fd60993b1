#pragma once

#include <QtGlobal>

namespace catalogue {

// Which paging buttons a shown page allows. One rule for every way a page is reached, so the
// page counter can never leave 1..pageCount through the buttons.
struct PageButtons
{
    bool previous = false;
    bool next = false;

    friend bool operator==(const PageButtons &, const PageButtons &) = default;
};

constexpr PageButtons pageButtons(qint32 currentPage, qint32 pageCount)
{
    return {currentPage > 1, currentPage < pageCount};
}

} // namespace catalogue
