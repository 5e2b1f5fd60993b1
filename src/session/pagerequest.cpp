/*
 * Chooses the catalogue address for a page request from its use and the kind of its listing.
 */
#include "session/pagerequest.h"

namespace session {

QString requestAddress(const catalogue::Endpoint &endpoint, const PageRequest &request)
{
    const Listing &listing = request.listing;
    const bool search = listing.kind == Listing::Kind::Search;
    const catalogue::ListingShape shape = listing.shape();
    switch (request.use) {
    case PageUse::StartUp:
        // A start-up that shows a search has no start address; it leaves the switch and is asked
        // for by page number below. So is a Search use whose listing is not a search.
        if (!search)
            return catalogue::StartRequest(endpoint, shape);
        break;
    case PageUse::Search:
        if (search)
            return catalogue::SearchRequest(endpoint, listing.text, listing.field, shape);
        break;
    case PageUse::NextPage:
    case PageUse::PreviousPage:
        break;
    }
    return search ? catalogue::SearchPageRequest(endpoint, request.page, listing.text,
                                                 listing.field, shape)
                  : catalogue::BrowsePageRequest(endpoint, request.page, shape);
}

} // namespace session
