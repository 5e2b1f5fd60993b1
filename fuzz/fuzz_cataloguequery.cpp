// The service's query reader never fails on any query string; what it accepts is a query it
// would accept again, unchanged, when written back out (every key it read, values
// percent-encoded), and within its bounds: a text of valid UTF-8 of at most 1024 bytes and 16
// words, a scope of valid UTF-8 of at most 256 bytes, a page size from 10 to 100, a last id
// of 0 or more. The
// categories answer reads the same query without its page, order and size. The words, the
// folding and the title key of any valid text are valid UTF-8, and folding twice changes
// nothing more.
#include "query.h"
#include "text.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string encoded(std::string_view text)
{
    static constexpr std::string_view digits = "0123456789ABCDEF";
    std::string raw;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        raw += '%';
        raw += digits[byte >> 4U];
        raw += digits[byte & 0x0FU];
    }
    return raw;
}

std::string writtenOut(const service::SearchQuery &query)
{
    std::string raw = "page=" + std::to_string(query.page) + "&q=" + encoded(query.text) +
                      "&t=" + std::to_string(static_cast<int>(query.field)) +
                      "&scope=" + encoded(query.scope) +
                      "&order=" + std::string(service::orderName(query.order));
    if (query.pageSize)
        raw += "&size=" + std::to_string(*query.pageSize);
    if (query.since)
        raw += "&since=" + std::to_string(*query.since);
    return raw;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

void checkText(std::string_view text)
{
    const std::string folded = service::searchFold(text);
    check(service::isValidUtf8(folded));
    check(service::searchFold(folded) == folded);
    check(service::isValidUtf8(service::titleKey(text)));
    for (const std::string &word : service::searchWords(text))
        check(!word.empty() && service::isValidUtf8(word));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view raw(reinterpret_cast<const char *>(data), size);
    const service::QueryParse parse = service::parseQuery(raw);
    const service::QueryParse search = service::parseQuery(raw, service::QueryKeys::Search);
    if (!search.ok())
        check(!parse.ok());
    if (search.ok())
        checkText(search.query.text);
    if (!parse.ok())
        return 0;
    const service::SearchQuery &query = parse.query;
    check(query.text.size() <= service::maxQueryBytes && service::isValidUtf8(query.text));
    check(service::searchWords(query.text).size() <= service::maxQueryWords);
    check(query.scope.size() <= service::maxScopeBytes && service::isValidUtf8(query.scope));
    check(!query.pageSize ||
          (*query.pageSize >= service::minPageSize && *query.pageSize <= service::maxPageSize));
    check(!query.since || *query.since >= 0);
    check(search.query.text == query.text && search.query.field == query.field &&
          search.query.scope == query.scope);
    const service::QueryParse again = service::parseQuery(writtenOut(query));
    check(again.ok() && again.query == query);
    return 0;
}
