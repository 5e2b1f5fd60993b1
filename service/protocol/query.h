#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace service {

// Which field `q` is looked for in; the `t` key, "0" or "1".
enum class SearchField { Category = 0, Title = 1 };

// One catalogue request, decoded.
struct SearchQuery
{
    // 1-based. Any integer is a query: pages outside 1..page count are empty. Values beyond
    // the 64-bit range are clamped to it, which keeps them outside every real page range.
    std::int64_t page = 1;
    // Valid UTF-8 of at most `maxQueryBytes` bytes; empty matches every record.
    std::string text;
    SearchField field = SearchField::Category;

    friend bool operator==(const SearchQuery &, const SearchQuery &) = default;
};

inline constexpr std::size_t maxQueryBytes = 1024;

// The outcome of reading a query string: either a query, or the short reason why it cannot
// be one (answered with 400).
struct QueryParse
{
    SearchQuery query;
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads the raw query string (the part after "?", still percent-encoded) of a catalogue
// request. Keys are `page` (default 1), `q` (default empty) and `t` (default category);
// unknown keys are ignored whatever they hold; a known key given twice is an error. A bare
// "+" is a space, "%2B" a plus sign.
QueryParse parseQuery(std::string_view rawQuery);

} // namespace service
