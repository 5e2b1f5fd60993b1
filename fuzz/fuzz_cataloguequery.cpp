// The service's query reader never fails on any query string; what it accepts is a query it
// would accept again, unchanged, when written back out (page, q percent-encoded, t), and its
// text is valid UTF-8 of at most 1024 bytes.
#include "query.h"
#include "text.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string writtenOut(const service::SearchQuery &query)
{
    static constexpr std::string_view digits = "0123456789ABCDEF";
    std::string raw = "page=" + std::to_string(query.page) + "&q=";
    for (const char c : query.text) {
        const auto byte = static_cast<unsigned char>(c);
        raw += '%';
        raw += digits[byte >> 4U];
        raw += digits[byte & 0x0FU];
    }
    raw += query.field == service::SearchField::Title ? "&t=1" : "&t=0";
    return raw;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view raw(reinterpret_cast<const char *>(data), size);
    const service::QueryParse parse = service::parseQuery(raw);
    if (!parse.ok())
        return 0;
    if (parse.query.text.size() > service::maxQueryBytes || !service::isValidUtf8(parse.query.text))
        std::abort();
    const service::QueryParse again = service::parseQuery(writtenOut(parse.query));
    if (!again.ok() || !(again.query == parse.query))
        std::abort();
    return 0;
}
