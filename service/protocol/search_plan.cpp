#include "search_plan.h"

#include "text.h"

namespace service {

CategoryIndex::CategoryIndex(std::vector<CategoryCount> categories)
{
    for (CategoryCount &category : categories) {
        m_recordCount += category.recordCount;
        std::string folded = asciiLower(category.text);
        m_entries.push_back({std::move(category), std::move(folded)});
    }
}

CategoryIndex::Match CategoryIndex::match(std::string_view text) const
{
    const std::string folded = asciiLower(text);
    Match result;
    std::size_t withRecords = 0;
    std::size_t matchedWithRecords = 0;
    for (const Entry &entry : m_entries) {
        const bool hasRecords = entry.category.recordCount > 0;
        withRecords += hasRecords ? 1 : 0;
        if (entry.folded.find(folded) == std::string::npos || !hasRecords)
            continue;
        ++matchedWithRecords;
        result.ids.push_back(entry.category.id);
        result.recordCount += entry.category.recordCount;
    }
    result.everything = matchedWithRecords > 0 && matchedWithRecords == withRecords;
    return result;
}

SearchPlan planSearch(const SearchQuery &query, const CategoryIndex &categories)
{
    SearchPlan plan;
    // No stored text holds a NUL, so such a text matches nothing.
    if (query.text.find('\0') != std::string::npos) {
        plan.kind = SearchPlan::Kind::Nothing;
        plan.total = 0;
    } else if (query.text.empty()) {
        plan.kind = SearchPlan::Kind::All;
        plan.total = categories.recordCount();
    } else if (query.field == SearchField::Category) {
        CategoryIndex::Match match = categories.match(query.text);
        plan.kind = match.ids.empty()  ? SearchPlan::Kind::Nothing
                    : match.everything ? SearchPlan::Kind::All
                                       : SearchPlan::Kind::Category;
        plan.total = match.recordCount;
        plan.categoryIds = std::move(match.ids);
    } else {
        plan.foldedTitle = asciiLower(query.text);
        plan.kind = codePointCount(plan.foldedTitle) >= 3 ? SearchPlan::Kind::TitleTrigram
                                                          : SearchPlan::Kind::TitleGram;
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
    return walkAdvantage * matches * matches >=
           static_cast<double>(offset + pageSize) * static_cast<double>(recordCount);
}

std::int64_t pageCountOf(std::int64_t total, std::int64_t pageSize)
{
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
    if (!starts || offset % pageSize != 0 || index >= starts->size())
        return {0, offset};
    return {(*starts)[index], 0};
}

std::string listingKey(const SearchPlan &plan, std::int64_t pageSize)
{
    std::string key = std::to_string(pageSize);
    switch (plan.kind) {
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
