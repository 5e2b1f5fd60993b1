#include "searching_store.h"

#include "body.h"
#include "record_rules.h"

#include <algorithm>
#include <map>

namespace service {

namespace {

// Runs `read` on the lent connection; tells the connection when it fails.
template <typename Read> auto usingConnection(CatalogueReads &reads, const Read &read)
{
    try {
        return read();
    } catch (const StoreError &error) {
        reads.failed(&error);
        throw;
    } catch (...) {
        reads.failed(nullptr);
        throw;
    }
}

bool isTitle(const SearchPlan &plan)
{
    return plan.kind == SearchPlan::Kind::TitleTrigram || plan.kind == SearchPlan::Kind::TitleGram;
}

std::string pageKey(const SearchPlan &plan, std::int64_t page, std::int64_t pageSize)
{
    return listingKey(plan, pageSize) + " answer " + std::to_string(page);
}

} // namespace

std::shared_ptr<const CatalogueView> SearchingStore::view(CatalogueReads &reads) const
{
    return m_snapshot.current([&reads] { return reads.version(); },
                              [&reads] { return reads.categories(); });
}

std::int64_t SearchingStore::recordCount() const
{
    const std::unique_ptr<CatalogueReads> reads = lease();
    return usingConnection(*reads, [&] { return view(*reads)->categories().recordCount(); });
}

std::shared_ptr<const ResultPage> SearchingStore::rememberedSearch(const SearchQuery &query,
                                                                   std::int64_t pageSize) const
{
    // The start page and the first pages of the listings in the menus are most of what is
    // asked: answered once per version, they need no connection after that for as long as
    // the version is known to be current.
    const std::shared_ptr<const CatalogueView> confirmed = m_snapshot.confirmed();
    if (!confirmed)
        return nullptr;
    const SearchPlan plan = planSearch(query, confirmed->categories());
    return confirmed->rememberedPage(pageKey(plan, query.page, pageSize));
}

std::shared_ptr<const ResultPage> SearchingStore::search(const SearchQuery &query,
                                                         std::int64_t pageSize) const
{
    if (auto page = rememberedSearch(query, pageSize))
        return page;
    const std::unique_ptr<CatalogueReads> reads = lease();
    return usingConnection(*reads, [&] {
        const std::shared_ptr<const CatalogueView> current = view(*reads);
        const SearchPlan plan = planSearch(query, current->categories());
        const std::string key = pageKey(plan, query.page, pageSize);
        // Getting the view may have been the check that confirmed the version.
        if (m_snapshot.confirmed() == current) {
            if (auto page = current->rememberedPage(key))
                return page;
        }
        ResultPage read = readResult(*reads, *current, plan, query.page, pageSize);
        read.body = responseBody(read.records, read.total, read.pageCount);
        read.entityTag = entityTagOf(read.body);
        read.lastId = current->categories().lastId();
        auto page = std::make_shared<const ResultPage>(std::move(read));
        current->rememberPage(key, page);
        return page;
    });
}

namespace {

// What names the search of a categories answer: its text, field and scope (the rest plays no
// part).
std::string categoriesKey(const SearchQuery &query)
{
    return query.text + '\0' + std::to_string(static_cast<int>(query.field)) + '\0' + query.scope;
}

} // namespace

std::shared_ptr<const CategoriesPage>
SearchingStore::rememberedCategories(const SearchQuery &query) const
{
    const std::shared_ptr<const CatalogueView> confirmed = m_snapshot.confirmed();
    return confirmed ? confirmed->rememberedCategories(categoriesKey(query)) : nullptr;
}

std::shared_ptr<const CategoriesPage> SearchingStore::categories(const SearchQuery &query) const
{
    if (auto answer = rememberedCategories(query))
        return answer;
    const std::string key = categoriesKey(query);
    const std::unique_ptr<CatalogueReads> reads = lease();
    return usingConnection(*reads, [&] {
        const std::shared_ptr<const CatalogueView> current = view(*reads);
        if (m_snapshot.confirmed() == current) {
            if (auto answer = current->rememberedCategories(key))
                return answer;
        }
        CategoriesPage made;
        made.answer = countCategories(*reads, *current, query);
        made.body = categoriesBody(made.answer);
        made.entityTag = entityTagOf(made.body);
        auto answer = std::make_shared<const CategoriesPage>(std::move(made));
        current->rememberCategories(key, answer);
        return answer;
    });
}

CategoriesAnswer SearchingStore::countCategories(CatalogueReads &reads,
                                                 const CatalogueView &current,
                                                 const SearchQuery &query) const
{
    const CategoryIndex &index = current.categories();
    SearchQuery unordered = query;
    unordered.order = ResultOrder::Newest;
    const SearchPlan plan = planSearch(unordered, index);
    const bool searching = !query.text.empty() || !query.scope.empty();

    std::map<std::int64_t, std::int64_t> matched;
    switch (plan.kind) {
    case SearchPlan::Kind::Nothing:
        break;
    case SearchPlan::Kind::All:
    case SearchPlan::Kind::Category:
        for (const CategoryCount &category : index.all()) {
            if (plan.kind == SearchPlan::Kind::All ||
                std::binary_search(plan.categoryIds.begin(), plan.categoryIds.end(), category.id))
                matched[category.id] = category.recordCount;
        }
        break;
    case SearchPlan::Kind::TitleTrigram:
    case SearchPlan::Kind::TitleGram:
    case SearchPlan::Kind::Filtered: {
        const auto counts = matchesByCategory(reads, current, filteredPlan(plan));
        matched.insert(counts->begin(), counts->end());
        break;
    }
    }

    CategoriesAnswer answer;
    answer.records = index.recordCount();
    if (searching)
        answer.matches = 0;
    for (const CategoryCount &category : index.all()) {
        if (category.recordCount <= 0)
            continue;
        const auto found = matched.find(category.id);
        const std::int64_t matches = searching && found != matched.end() ? found->second : 0;
        answer.categories.push_back({category.text, category.recordCount, matches});
        if (searching)
            *answer.matches += matches;
    }
    std::sort(answer.categories.begin(), answer.categories.end(),
              [](const CategoryTally &a, const CategoryTally &b) { return a.name < b.name; });
    return answer;
}

namespace {

// `counts` with `more` added, both ascending by category id.
CountsByCategory added(const CountsByCategory &counts, const CountsByCategory &more)
{
    std::map<std::int64_t, std::int64_t> sum(counts.begin(), counts.end());
    for (const auto &[category, count] : more)
        sum[category] += count;
    return {sum.begin(), sum.end()};
}

} // namespace

std::shared_ptr<const CountsByCategory>
SearchingStore::matchesByCategory(CatalogueReads &reads, const CatalogueView &current,
                                  const SearchPlan &plan) const
{
    const std::string key = matchKey(plan);
    return current.matchesByCategory(key, [&] {
        // A count is exact for the view when no write came between the version reads around
        // it; only such counts are carried forward to the next version.
        const std::int64_t before = reads.version();
        CatalogueView::Counted counted;
        const auto carried =
            plan.addedAfter ? std::nullopt : current.carried(key, [&](std::int64_t lastId) {
                SearchPlan everything;
                everything.kind = SearchPlan::Kind::Filtered;
                everything.addedAfter = lastId;
                return reads.countByCategory(everything);
            });
        if (carried) {
            // Counting only what came since the counts were made costs what those few
            // records cost, not what the catalogue's size does.
            SearchPlan since = plan;
            since.addedAfter = carried->lastId;
            counted.counts = added(*carried->counts, reads.countByCategory(since));
        } else {
            counted.counts = reads.countByCategory(plan);
        }
        counted.exact = before == current.version() && reads.version() == before;
        return counted;
    });
}

std::vector<CatalogueRecord> SearchingStore::readFiltered(CatalogueReads &reads,
                                                          const CatalogueView &current,
                                                          const SearchPlan &plan,
                                                          std::int64_t total, std::int64_t offset,
                                                          std::int64_t pageSize) const
{
    // Few matches: every rank of the listing in its order, read once per version through the
    // index of a word or of the categories; each page is then its slice of them.
    if (total <= m_rememberedTitleRanks) {
        const auto ranks =
            current.pageStarts(listingKey(plan, 1), [&] { return reads.listingRanks(plan, 1); });
        const auto size = static_cast<std::int64_t>(ranks->size());
        const std::int64_t first = std::min(offset, size);
        const std::int64_t end = std::min(offset + pageSize, size);
        return reads.readRanks(std::span(ranks->data() + first, ranks->data() + end));
    }
    // Many: walking the index of the order from the page's start finds the page after about
    // pageSize * records / matches records. The ranks a page held are kept, so that it is
    // walked once per version.
    std::shared_ptr<const std::vector<std::int64_t>> starts;
    if (offset >= (seekFromPage - 1) * pageSize) {
        starts = current.pageStarts(listingKey(plan, pageSize),
                                    [&] { return reads.listingRanks(plan, pageSize); });
    }
    PageRead read;
    read.pageSize = pageSize;
    read.seek = pageSeek(offset, pageSize, starts.get());
    const auto ranks =
        current.pageStarts(listingKey(plan, pageSize) + " page " + std::to_string(offset),
                           [&] { return reads.walkRanks(plan, read); });
    return reads.readRanks(*ranks);
}

ResultPage SearchingStore::readResult(CatalogueReads &reads, const CatalogueView &current,
                                      const SearchPlan &plan, std::int64_t page,
                                      std::int64_t pageSize) const
{
    ResultPage result;
    if (isTitle(plan)) {
        result.total = current.titleTotal(plan.foldedTitle, [&] { return reads.countTitle(plan); });
    } else if (plan.kind == SearchPlan::Kind::Filtered && !plan.total) {
        const auto counts = matchesByCategory(reads, current, plan);
        for (const auto &[category, count] : *counts)
            result.total += count;
    } else {
        result.total = plan.total.value_or(0);
    }
    result.pageCount = pageCountOf(result.total, pageSize);
    const std::optional<std::int64_t> offset = pageOffset(page, result.pageCount, pageSize);
    if (plan.kind == SearchPlan::Kind::Nothing || !offset)
        return result;

    if (plan.kind == SearchPlan::Kind::Filtered) {
        result.records = readFiltered(reads, current, plan, result.total, *offset, pageSize);
        return result;
    }

    if (isTitle(plan) && result.total <= m_rememberedTitleRanks) {
        const auto ranks =
            current.pageStarts(listingKey(plan, 1), [&] { return reads.listingRanks(plan, 1); });
        const auto size = static_cast<std::int64_t>(ranks->size());
        const std::int64_t first = std::min(*offset, size);
        const std::int64_t end = std::min(*offset + pageSize, size);
        result.records = reads.readRanks(std::span(ranks->data() + first, ranks->data() + end));
        return result;
    }

    std::shared_ptr<const std::vector<std::int64_t>> starts;
    if (page >= seekFromPage) {
        starts = current.pageStarts(listingKey(plan, pageSize),
                                    [&] { return reads.listingRanks(plan, pageSize); });
    }
    PageRead read;
    read.pageSize = pageSize;
    read.seek = pageSeek(*offset, pageSize, starts.get());
    read.walk = walkInServingOrder(result.total, current.categories().recordCount(), read.seek.skip,
                                   pageSize);
    // The whole catalogue and one category can be read straight from an index in serving
    // order, where the store does that as cheaply as by rank. Other listings are walked or
    // collected, which costs more the larger the catalogue: such a page is read so once per
    // version, and by the ranks it turned out to hold after that.
    const bool direct = reads.readsOrderedListingsDirectly() &&
                        (plan.kind == SearchPlan::Kind::All ||
                         (plan.kind == SearchPlan::Kind::Category && plan.categoryIds.size() == 1));
    if (direct) {
        result.records = reads.readPage(plan, read);
        return result;
    }
    bool fresh = false;
    const auto ranks =
        current.pageStarts(listingKey(plan, pageSize) + " page " + std::to_string(*offset), [&] {
            result.records = reads.readPage(plan, read);
            fresh = true;
            std::vector<std::int64_t> held;
            held.reserve(result.records.size());
            for (const CatalogueRecord &record : result.records)
                held.push_back(servingRank(record.updateTime, record.id));
            return held;
        });
    if (!fresh)
        result.records = reads.readRanks(*ranks);
    return result;
}

} // namespace service
