#pragma once

#include "catalogue_snapshot.h"
#include "catalogue_store.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace service {

// Which records of a listing one page query reads: `pageSize` of them from `seek`, walking
// the listing in serving order when `walk` (walkInServingOrder's choice) or collecting its
// matches through an index otherwise.
struct PageRead
{
    std::int64_t pageSize = 0;
    PageSeek seek;
    bool walk = false;
};

// What differs between the databases in answering a search: the reads on one connection,
// lent to one request (see SearchingStore::lease). Each read throws StoreError when the
// database fails.
class CatalogueReads
{
public:
    virtual ~CatalogueReads() = default;

    // The catalogue's version number, raised by every write.
    virtual std::int64_t version() = 0;
    virtual CategoryIndex categories() = 0;
    // How many records a title search (TitleTrigram, TitleGram) matches.
    virtual std::int64_t countTitle(const SearchPlan &plan) = 0;
    // How many records a Filtered plan matches in each category that it matches any of:
    // (category id, count) pairs, ascending by id. Found through the index of one of its
    // words, or of its categories, never by reading the whole catalogue unless it has
    // neither.
    virtual CountsByCategory countByCategory(const SearchPlan &plan) = 0;
    // The rank of the first record of the plan's listing and of every `every`-th record after
    // it, in the plan's order: the listing's page starts for `every` = the page size, its
    // every rank for 1. Not for a plan of kind Nothing.
    virtual std::vector<std::int64_t> listingRanks(const SearchPlan &plan, std::int64_t every) = 0;
    // A page of the plan's listing, in serving order. Not for a plan of kind Filtered or
    // Nothing.
    virtual std::vector<CatalogueRecord> readPage(const SearchPlan &plan, const PageRead &read) = 0;
    // The ranks of a page of a Filtered plan's listing, in its order: `read.pageSize` of them
    // from `read.seek`, found by walking the index of the plan's order and checking each
    // record against the plan.
    virtual std::vector<std::int64_t> walkRanks(const SearchPlan &plan, const PageRead &read) = 0;
    // The records at `ranks` (all of them present), in the order of `ranks`.
    virtual std::vector<CatalogueRecord> readRanks(std::span<const std::int64_t> ranks) = 0;
    // Whether a page of the whole catalogue or of one category costs no more read straight
    // from the index in serving order (readPage) than by its ranks once they are known
    // (readRanks). When not, such pages are read by their ranks after the first time, as
    // other listings are.
    virtual bool readsOrderedListingsDirectly() const = 0;
    // The request that holds the connection failed while using it: with `error`, or with
    // something that was no StoreError (null). The connection decides whether it is fit for
    // the next request.
    virtual void failed(const StoreError *error) = 0;
};

// The one way a search is answered, for every kind of store: the plan from the categories of
// the catalogue's current version, the count (remembered per version for a title), where the
// page lies, and the page read by the store. A store supplies how it lends a connection and
// what that connection reads.
class SearchingStore : public CatalogueStore
{
public:
    // Takes what is remembered of each version from `limits`.
    explicit SearchingStore(const StoreLimits &limits)
        : m_rememberedTitleRanks(limits.rememberedTitleRanks)
        , m_snapshot(limits.rememberedPageRecords, limits.now)
    {
    }

    std::shared_ptr<const ResultPage> search(const SearchQuery &query,
                                             std::int64_t pageSize) const final;
    std::shared_ptr<const CategoriesPage> categories(const SearchQuery &query) const final;
    std::shared_ptr<const ResultPage> rememberedSearch(const SearchQuery &query,
                                                       std::int64_t pageSize) const final;
    std::shared_ptr<const CategoriesPage>
    rememberedCategories(const SearchQuery &query) const final;
    std::int64_t recordCount() const final;

protected:
    // Lends a connection to one request, until the returned object goes. Throws StoreError.
    virtual std::unique_ptr<CatalogueReads> lease() const = 0;

    // The categories of the catalogue's version as of now, read over `reads` when the version
    // moved. Throws StoreError.
    std::shared_ptr<const CatalogueView> view(CatalogueReads &reads) const;

private:
    ResultPage readResult(CatalogueReads &reads, const CatalogueView &current,
                          const SearchPlan &plan, std::int64_t page, std::int64_t pageSize) const;
    // Every category of `current` with its records and, for a search, its matches: from the
    // categories for a search of categories, else from the counts by category the view keeps
    // (counted over `reads` the first time).
    CategoriesAnswer countCategories(CatalogueReads &reads, const CatalogueView &current,
                                     const SearchQuery &query) const;
    // How many records of each category a Filtered plan matches: remembered per version,
    // counted from the last version's counts and the records added since where it can be.
    std::shared_ptr<const CountsByCategory> matchesByCategory(CatalogueReads &reads,
                                                              const CatalogueView &current,
                                                              const SearchPlan &plan) const;
    // The records of one page of a Filtered plan's listing, at `offset` of a result of `total`.
    std::vector<CatalogueRecord> readFiltered(CatalogueReads &reads, const CatalogueView &current,
                                              const SearchPlan &plan, std::int64_t total,
                                              std::int64_t offset, std::int64_t pageSize) const;

    const std::int64_t m_rememberedTitleRanks;
    mutable CatalogueSnapshot m_snapshot;
};

} // namespace service
