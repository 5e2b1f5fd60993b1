#include "searching_store.h"

#include <algorithm>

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

ResultPage SearchingStore::search(const SearchQuery &query, std::int64_t pageSize) const
{
    const std::unique_ptr<CatalogueReads> reads = lease();
    return usingConnection(*reads, [&] { return searchWith(*reads, query, pageSize); });
}

ResultPage SearchingStore::searchWith(CatalogueReads &reads, const SearchQuery &query,
                                      std::int64_t pageSize) const
{
    const std::shared_ptr<const CatalogueView> current = view(reads);
    const SearchPlan plan = planSearch(query, current->categories());

    ResultPage result;
    if (isTitle(plan)) {
        result.total =
            current->titleTotal(plan.foldedTitle, [&] { return reads.countTitle(plan); });
    } else {
        result.total = plan.total.value_or(0);
    }
    result.pageCount = pageCountOf(result.total, pageSize);
    const std::optional<std::int64_t> offset = pageOffset(query.page, result.pageCount, pageSize);
    if (plan.kind == SearchPlan::Kind::Nothing || !offset)
        return result;

    if (isTitle(plan) && result.total <= m_rememberedTitleRanks) {
        const auto ranks =
            current->pageStarts(listingKey(plan, 1), [&] { return reads.listingRanks(plan, 1); });
        const auto size = static_cast<std::int64_t>(ranks->size());
        const std::int64_t first = std::min(*offset, size);
        const std::int64_t end = std::min(*offset + pageSize, size);
        result.records = reads.readRanks(std::span(ranks->data() + first, ranks->data() + end));
        return result;
    }

    std::shared_ptr<const std::vector<std::int64_t>> starts;
    if (query.page >= seekFromPage) {
        starts = current->pageStarts(listingKey(plan, pageSize),
                                     [&] { return reads.listingRanks(plan, pageSize); });
    }
    PageRead read;
    read.pageSize = pageSize;
    read.seek = pageSeek(*offset, pageSize, starts.get());
    read.walk = walkInServingOrder(result.total, current->categories().recordCount(),
                                   read.seek.skip, pageSize);
    result.records = reads.readPage(plan, read);
    return result;
}

} // namespace service
