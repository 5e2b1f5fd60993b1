#pragma once

#include "catalogue/requests.h"

#include <QString>

namespace session {

// What a page belongs to: the whole catalogue, or one search with its text and field as they
// were when it was made, each within its scope, in its order and cut into pages of its size.
// Paging stays within a listing whatever the search box holds later.
struct Listing
{
    enum class Kind { Catalogue, Search };

    Kind kind = Kind::Catalogue;
    QString text; // as typed, outer spaces included; empty for the catalogue
    catalogue::SearchField field = catalogue::SearchField::Category;
    QString scope; // the category or branch the listing stays within; empty: none
    catalogue::ListingOrder order = catalogue::ListingOrder::Newest;
    qint32 pageSize = 0; // 0: the service's own

    static Listing wholeCatalogue() { return {}; }
    static Listing search(QString text, catalogue::SearchField field)
    {
        Listing listing;
        listing.kind = Kind::Search;
        listing.text = std::move(text);
        listing.field = field;
        return listing;
    }

    catalogue::ListingShape shape() const { return {scope, order, pageSize}; }

    friend bool operator==(const Listing &, const Listing &) = default;
};

// The four ways a page is reached, each worded its own way in the status. The request form
// follows the page rather than the use: page 1 of the whole catalogue or of a search has a form
// of its own, every other page the paging form, whether reached forward or back.
enum class PageUse { StartUp, Search, NextPage, PreviousPage };

// One page to fetch: which listing, which 1-based page, and how the user got there.
struct PageRequest
{
    Listing listing;
    qint32 page = 1;
    PageUse use = PageUse::StartUp;

    friend bool operator==(const PageRequest &, const PageRequest &) = default;
};

// The request address of `request`: the start and search forms for page 1 reached that way,
// the paging forms otherwise.
QString requestAddress(const catalogue::Endpoint &endpoint, const PageRequest &request);

} // namespace session
