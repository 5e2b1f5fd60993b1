#pragma once

#include "query.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// A catalogue category with the number of records filed under it.
struct CategoryCount
{
    std::int64_t id = 0;
    std::string text;
    std::int64_t recordCount = 0;
};

// The categories of one version of a catalogue, for answering category searches and the
// whole catalogue's count without asking the database. Immutable once built, so requests
// on many threads share one.
class CategoryIndex final
{
public:
    explicit CategoryIndex(std::vector<CategoryCount> categories);

    std::int64_t recordCount() const { return m_recordCount; }

    struct Match
    {
        std::vector<std::int64_t> ids;
        std::int64_t recordCount = 0;
        // Every category with records matched: the result is the whole catalogue.
        bool everything = false;
    };
    // The categories whose text contains `text`, ASCII letters compared without regard to
    // case.
    Match match(std::string_view text) const;

private:
    struct Entry
    {
        CategoryCount category;
        std::string folded;
    };
    std::vector<Entry> m_entries;
    std::int64_t m_recordCount = 0;
};

// How a store answers one query. Both stores follow the same plan, so that they answer
// every request alike.
struct SearchPlan
{
    enum class Kind { All, Category, TitleTrigram, TitleGram, Nothing };
    Kind kind = Kind::All;
    // Category: the matching category ids.
    std::vector<std::int64_t> categoryIds;
    // TitleTrigram, TitleGram: the search text with ASCII letters lowered, as the title
    // indexes hold the titles.
    std::string foldedTitle;
    // Known from the categories alone (All, Category, Nothing); the title kinds count in the
    // database.
    std::optional<std::int64_t> total;
};

SearchPlan planSearch(const SearchQuery &query, const CategoryIndex &categories);

// Whether a page of `total` matches out of a catalogue of `recordCount` records is found
// faster by walking the whole catalogue in serving order and keeping the matches (about
// (offset + pageSize) * recordCount / total records read) than by collecting every match
// through an index and sorting them (about `total`): the walk wins for common matches, the
// index for rare ones. A page of a common match costs the same at any catalogue size; the
// dearest matches, where the two ways meet, cost about sqrt(pageSize * recordCount).
bool walkInServingOrder(std::int64_t total, std::int64_t recordCount, std::int64_t offset,
                        std::int64_t pageSize);

// Pages from this one on are found by seeking in an index to the rank their first record has
// (CatalogueView::pageStarts); the pages before it skip the few records before them.
inline constexpr std::int64_t seekFromPage = 3;

// What a page query reads from: the records of the listing with rank >= `fromRank`, of which
// it skips `skip` before the page.
struct PageSeek
{
    std::int64_t fromRank = 0;
    std::int64_t skip = 0;
};

// Where the page at `offset` is read from, given the listing's page starts (null when the
// page is read without them). Ranks are never negative, so fromRank 0 is the listing's start.
PageSeek pageSeek(std::int64_t offset, std::int64_t pageSize,
                  const std::vector<std::int64_t> *starts);

// The name a listing's page starts are remembered under: the plan's kind and its categories
// or text, and the page size.
std::string listingKey(const SearchPlan &plan, std::int64_t pageSize);

// ceil(total / pageSize); 0 for an empty result. `pageSize` >= 1.
std::int64_t pageCountOf(std::int64_t total, std::int64_t pageSize);

// The offset of `page`'s first record, or nothing when the page lies outside 1..pageCount.
std::optional<std::int64_t> pageOffset(std::int64_t page, std::int64_t pageCount,
                                       std::int64_t pageSize);

} // namespace service
