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
    // `lastId`: the highest id the catalogue has given (0 when none), which only grows:
    // imports give ids above it, and an id once given is never given again.
    CategoryIndex(std::vector<CategoryCount> categories, std::int64_t lastId);

    std::int64_t recordCount() const { return m_recordCount; }
    std::int64_t lastId() const { return m_lastId; }

    struct Match
    {
        std::vector<std::int64_t> ids;
        std::int64_t recordCount = 0;
        // Every category with records matched: the result is the whole catalogue.
        bool everything = false;
    };
    // The categories with records whose folded text contains every one of `words` (folded;
    // none: every category), among `among` (ascending ids) when given.
    Match match(const std::vector<std::string> &words,
                const std::vector<std::int64_t> *among = nullptr) const;

    // The categories a scope holds (ascending ids): the one whose folded text is
    // `foldedScope`, and those whose folded text starts with it and a "-".
    std::vector<std::int64_t> inScope(std::string_view foldedScope) const;

    // Every category, in the order of their ids.
    std::vector<CategoryCount> all() const;

private:
    struct Entry
    {
        CategoryCount category;
        std::string folded;
    };
    std::vector<Entry> m_entries;
    std::int64_t m_recordCount = 0;
    std::int64_t m_lastId = 0;
};

// How a store answers one query. Both stores follow the same plan, so that they answer
// every request alike.
struct SearchPlan
{
    // All, Category, TitleTrigram and TitleGram list in the serving order (newest first):
    // the seed's requests, read through the paths tuned for them. Filtered is any other
    // search: words checked on the records' folded texts, within categories, in any order.
    enum class Kind { All, Category, TitleTrigram, TitleGram, Filtered, Nothing };
    Kind kind = Kind::All;
    // Category: the matching category ids. Filtered: the categories the result is restricted
    // to, when `inCategories`. Ascending.
    std::vector<std::int64_t> categoryIds;
    // TitleTrigram, TitleGram: the one folded word, as the title indexes hold the titles.
    std::string foldedTitle;
    // Filtered: whether only the records of `categoryIds` can match.
    bool inCategories = false;
    // Filtered: the folded words a record must hold every one of, in `field` (Title or All).
    std::vector<std::string> words;
    SearchField field = SearchField::Title;
    // Filtered, field All: for each word, the categories whose text holds it (ascending).
    std::vector<std::vector<std::int64_t>> wordCategories;
    ResultOrder order = ResultOrder::Newest;
    // Filtered: only the records whose id is above this one (the `since` key). Their
    // candidates are read through the index of the ids, so that a listing of what is new
    // costs what its few records cost, whatever the catalogue's size.
    std::optional<std::int64_t> addedAfter;
    // Known from the categories alone (All, Category, Nothing, and Filtered without words);
    // the others count in the database.
    std::optional<std::int64_t> total;
};

SearchPlan planSearch(const SearchQuery &query, const CategoryIndex &categories);

// The same search as a Filtered plan (for a different order, or for counting by category);
// `plan` of kind Title*, All or Category.
SearchPlan filteredPlan(SearchPlan plan);

// The name of the records a plan matches, whatever their order: what its counts by category
// are remembered under.
std::string matchKey(const SearchPlan &plan);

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
    // The page is read from the listing's start (skipping `skip`), not from `fromRank`.
    bool fromStart = true;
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
