#pragma once

#include "categories_body.h"
#include "query.h"
#include "record.h"
#include "store_error.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace service {

// What one request may take of a store.
struct StoreLimits
{
    // For all the queries of one request together, connecting included; past it the request
    // fails with a StoreError of kind TimeLimit (or Unreachable, when the database gave no
    // sign of life at all).
    std::chrono::milliseconds queryTimeLimit{2000};
    // A title search matching at most this many records has every rank of its listing
    // remembered for the catalogue's version (8 bytes each), so that each of its pages is
    // read by rank: a handful of lookups whatever the catalogue's size. A title matching more
    // is common enough that walking the titles in serving order from its page's start finds
    // the page after about pageSize * records / matches titles: a few hundred for a million
    // records.
    std::int64_t rememberedTitleRanks = 65536;
    // Records of answered pages kept per catalogue version, to answer the same pages again
    // without a query while the version is known to be current (a few hundred bytes each;
    // 8192 are about 400 pages of 20; an empty page counts as one). 0: every page is read
    // from the database.
    std::size_t rememberedPageRecords = 8192;
    // The time by which the store decides when to read the catalogue's version again (and look
    // for a file renamed over its catalogue), how long a failed count stands, and when a
    // database found unreachable is tried again: the steady clock, or a clock a test moves by
    // hand. The time limit of the queries themselves runs on the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
};

// One page of a result, with the counts of the whole result, and the answer that sends it.
struct ResultPage
{
    std::vector<CatalogueRecord> records;
    std::int64_t total = 0;
    // ceil(total / page size); 0 for an empty result.
    std::int64_t pageCount = 0;
    // The response body of the page (responseBody) and its tag (entityTagOf).
    std::string body;
    std::string entityTag;
    // The highest id the catalogue had given when the page was read (CategoryIndex::lastId):
    // every record up to it that the listing holds is in the result. A client that asks for
    // what is added after it later is told of every record it has not been shown.
    std::int64_t lastId = 0;
};

// The categories answer with the bytes it is sent as (categoriesBody) and their tag.
struct CategoriesPage
{
    CategoriesAnswer answer;
    std::string body;
    std::string entityTag;
};

// Read access to a catalogue, whichever database holds it. Safe to use from many threads at
// once. Changes written to the catalogue while it is open (imports, deletions) show in the
// answers within a second.
//
// Matching, scope and order are those of docs/protocol.md: a record matches when it holds
// every word of the text in the chosen field, compared folded, within the scope; results are
// in the query's order (newest first by default: update time, then id, descending). Every
// kind of store answers the same query over the same records with the same page.
class CatalogueStore
{
public:
    virtual ~CatalogueStore() = default;

    // `pageSize` >= 1. Throws StoreError when the database fails while reading. A page may be
    // shared with other requests for as long as the catalogue's version stands.
    virtual std::shared_ptr<const ResultPage> search(const SearchQuery &query,
                                                     std::int64_t pageSize) const = 0;

    // Every category with records and, for a query with a text or a scope, how many records
    // it matches in each; the query's page, order and page size play no part. Throws
    // StoreError.
    virtual std::shared_ptr<const CategoriesPage> categories(const SearchQuery &query) const = 0;

    // The answers of search and categories when they are remembered for the catalogue's
    // version as it is known to stand now, else null: they never wait and never read the
    // database, so a caller may ask on a thread that must not block.
    virtual std::shared_ptr<const ResultPage> rememberedSearch(const SearchQuery &query,
                                                               std::int64_t pageSize) const = 0;
    virtual std::shared_ptr<const CategoriesPage>
    rememberedCategories(const SearchQuery &query) const = 0;

    // Records in the catalogue as last seen. Throws StoreError.
    virtual std::int64_t recordCount() const = 0;
};

} // namespace service
