/*
 * Turns a search query into a plan that a store can carry out, and does the arithmetic of its
 * pages. planSearch folds the query's words, asks CategoryIndex which categories they or the scope
 * hit, and picks the kind of plan; filteredPlan rewrites it when the order or the `since` key
 * needs the general path. The paging functions then weigh how to read a page and where it starts,
 * while matchKey and listingKey name results to be remembered.
 */
#include "search_plan.h"

#include "text.h"

#include <algorithm>

namespace service {

// Each text is folded once here, so match and inScope only compare. Entries keep the order given,
// and the id lists built from them ascend only if that order does.
CategoryIndex::CategoryIndex(std::vector<CategoryCount> categories, std::int64_t lastId)
    : m_lastId(lastId)
{
    for (CategoryCount &category : categories) {
        m_recordCount += category.recordCount;
        std::string folded = searchFold(category.text);
        m_entries.push_back({std::move(category), std::move(folded)});
    }
}

CategoryIndex::Match CategoryIndex::match(const std::vector<std::string> &words,
                                          const std::vector<std::int64_t> *among) const
{
    Match result;
    std::size_t withRecords = 0;
    std::size_t matchedWithRecords = 0;
    for (const Entry &entry : m_entries) {
        const bool hasRecords = entry.category.recordCount > 0;
        withRecords += hasRecords ? 1 : 0;
        if (!hasRecords)
            continue;
        // The category is already counted in `withRecords`, so a scope that leaves out one with
        // records keeps `everything` false: with three such categories and two in scope, at most 2
        // is compared with 3.
        if (among && !std::binary_search(among->begin(), among->end(), entry.category.id))
            continue;
        const bool holdsAll = std::all_of(words.begin(), words.end(), [&entry](const auto &word) {
            return entry.folded.find(word) != std::string::npos;
        });
        if (!holdsAll)
            continue;
        ++matchedWithRecords;
        result.ids.push_back(entry.category.id);
        result.recordCount += entry.category.recordCount;
    }
    // Without the first test a catalogue with no records would compare 0 with 0 and count as fully
    // matched.
    result.everything = matchedWithRecords > 0 && matchedWithRecords == withRecords;
    return result;
}

std::vector<std::int64_t> CategoryIndex::inScope(std::string_view foldedScope) const
{
    std::vector<std::int64_t> ids;
    for (const Entry &entry : m_entries) {
        const std::string_view text = entry.folded;
        // The scope "a" takes in "a" and "a-b" but not "ab". Categories without records are taken
        // in too, unlike in match.
        if (text == foldedScope ||
            (text.starts_with(foldedScope) && text.size() > foldedScope.size() &&
             text[foldedScope.size()] == '-'))
            ids.push_back(entry.category.id);
    }
    return ids;
}

std::vector<CategoryCount> CategoryIndex::all() const
{
    std::vector<CategoryCount> categories;
    categories.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        categories.push_back(entry.category);
    return categories;
}

// Total, order and id bound pass through untouched. An All plan becomes a filter with no words and
// no category restriction, which every record passes.
SearchPlan filteredPlan(SearchPlan plan)
{
    switch (plan.kind) {
    case SearchPlan::Kind::All:
        break;
    case SearchPlan::Kind::Category:
        plan.inCategories = true;
        break;
    case SearchPlan::Kind::TitleTrigram:
    case SearchPlan::Kind::TitleGram:
        plan.words = {std::move(plan.foldedTitle)};
        plan.foldedTitle.clear();
        plan.field = SearchField::Title;
        break;
    case SearchPlan::Kind::Filtered:
    case SearchPlan::Kind::Nothing:
        return plan;
    }
    plan.kind = SearchPlan::Kind::Filtered;
    return plan;
}

SearchPlan planSearch(const SearchQuery &query, const CategoryIndex &categories)
{
    SearchPlan plan;
    plan.order = query.order;
    std::vector<std::string> words = searchWords(query.text);
    std::optional<std::vector<std::int64_t>> scope;
    if (!query.scope.empty())
        scope = categories.inScope(searchFold(query.scope));
    // No stored text holds a NUL, so such a text matches nothing; nor does a scope that
    // holds no category.
    if (query.text.find('\0') != std::string::npos || (scope && scope->empty())) {
        plan.kind = SearchPlan::Kind::Nothing;
        plan.total = 0;
        return plan;
    }
    // A query without words comes here whatever its field: it gives All, or Category when the
    // scope leaves out categories with records.
    if (query.field == SearchField::Category || words.empty()) {
        CategoryIndex::Match match = categories.match(
            query.field == SearchField::Category ? words : std::vector<std::string>(),
            scope ? &*scope : nullptr);
        plan.kind = match.ids.empty()  ? SearchPlan::Kind::Nothing
                    : match.everything ? SearchPlan::Kind::All
                                       : SearchPlan::Kind::Category;
        plan.total = match.recordCount;
        plan.categoryIds = std::move(match.ids);
    } else if (query.field == SearchField::Title && words.size() == 1 && !scope) {
        plan.foldedTitle = std::move(words.front());
        // A trigram needs three characters, so shorter words go to the other index. Code points
        // count, not bytes: two Chinese characters take six bytes and still go there.
        plan.kind = codePointCount(plan.foldedTitle) >= 3 ? SearchPlan::Kind::TitleTrigram
                                                          : SearchPlan::Kind::TitleGram;
    } else {
        plan.kind = SearchPlan::Kind::Filtered;
        plan.field = query.field;
        if (scope) {
            plan.inCategories = true;
            plan.categoryIds = std::move(*scope);
        }
        // One list per word, in the order of `words`, which is therefore moved into the plan only
        // afterwards. The scope does not narrow these lists; it applies through `categoryIds`.
        if (plan.field == SearchField::All) {
            for (const std::string &word : words)
                plan.wordCategories.push_back(categories.match({word}).ids);
        }
        plan.words = std::move(words);
    }
    if (plan.kind == SearchPlan::Kind::Nothing)
        return plan;
    // Only a Filtered plan carries another order or an id bound. A total known from the categories
    // survives a change of order.
    if (plan.order != ResultOrder::Newest || query.since)
        plan = filteredPlan(std::move(plan));
    if (query.since) {
        plan.addedAfter = query.since;
        // The categories' counts are of every record, not of the new ones.
        plan.total.reset();
    }
    return plan;
}

bool walkInServingOrder(std::int64_t total, std::int64_t recordCount, std::int64_t offset,
                        std::int64_t pageSize)
{
    // A record read on the walk costs a fraction of one collected through an index: the walk
    // reads records in the order they are stored and sorts nothing, while an index lookup
    // lands anywhere, and a trigram index yields candidates that each need checking.
    constexpr double walkAdvantage = 4;
    // walkAdvantage * total * total >= (offset + pageSize) * recordCount, in floating point
    // against overflow.
    const auto matches = static_cast<double>(total);
    // Multiplying by the total avoids dividing by zero when nothing matched. With 1,000,000
    // records and a first page of 20 the right side is 20,000,000: 2,237 matches are walked, 2,236
    // are collected through the index.
    return walkAdvantage * matches * matches >=
           static_cast<double>(offset + pageSize) * static_cast<double>(recordCount);
}

std::int64_t pageCountOf(std::int64_t total, std::int64_t pageSize)
{
    // 41 records in pages of 20 give 2 + 1 = 3. Adding pageSize - 1 before dividing could overflow
    // for a huge total.
    return total / pageSize + (total % pageSize != 0 ? 1 : 0);
}

std::optional<std::int64_t> pageOffset(std::int64_t page, std::int64_t pageCount,
                                       std::int64_t pageSize)
{
    if (page < 1 || page > pageCount)
        return std::nullopt;
    // Cannot overflow: page <= pageCount, and pageCount * pageSize < total + pageSize.
    return (page - 1) * pageSize;
}

PageSeek pageSeek(std::int64_t offset, std::int64_t pageSize,
                  const std::vector<std::int64_t> *starts)
{
    const auto index = static_cast<std::size_t>(offset / pageSize);
    // The starts are held per whole page: offset 60 at 20 a page reads entry 3, the fourth page's.
    // An offset between pages or past the list falls back to skipping from the start.
    if (!starts || offset % pageSize != 0 || index >= starts->size())
        return {0, offset, true};
    return {(*starts)[index], 0, false};
}

// Plans that differ just in order share a key, as they match the same records. `wordCategories` is
// left out because it follows from the words and the catalogue's categories.
std::string matchKey(const SearchPlan &plan)
{
    std::string key = "match " + std::to_string(static_cast<int>(plan.field));
    if (plan.inCategories)
        key += " in " + joinedIds(plan.categoryIds, '[', ']');
    if (plan.addedAfter)
        key += " after " + std::to_string(*plan.addedAfter);
    // Words hold no NUL: a plan with one matches nothing and is never counted.
    for (const std::string &word : plan.words) {
        key += '\0';
        key += word;
    }
    return key;
}

std::string listingKey(const SearchPlan &plan, std::int64_t pageSize)
{
    std::string key = std::to_string(pageSize);
    switch (plan.kind) {
    // Only this kind names its order, because planSearch gives the other kinds that list records
    // newest first only.
    case SearchPlan::Kind::Filtered:
        key += " ordered " + std::string(orderName(plan.order)) + " " + matchKey(plan);
        break;
    case SearchPlan::Kind::All:
        key += " all";
        break;
    case SearchPlan::Kind::Category:
        key += " categories " + joinedIds(plan.categoryIds, '[', ']');
        break;
    case SearchPlan::Kind::TitleTrigram:
    case SearchPlan::Kind::TitleGram:
    case SearchPlan::Kind::Nothing:
        key += " title " + plan.foldedTitle;
        break;
    }
    return key;
}

} // namespace service
