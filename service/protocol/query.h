#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

// Which field the words of `q` are looked for in; the `t` key, "0", "1" or "2".
enum class SearchField { Category = 0, Title = 1, All = 2 };

// The order of a whole result; the `order` key. Newest is the seed's order; Oldest,
// TitleDescending and CategoryDescending are exactly the reverses of Newest, Title and Category.
enum class ResultOrder { Newest, Oldest, Title, TitleDescending, Category, CategoryDescending };

// One catalogue request, decoded.
struct SearchQuery
{
    // 1-based. Any integer is a query: pages outside 1..page count are empty. Values beyond
    // the 64-bit range are clamped to it, which keeps them outside every real page range.
    std::int64_t page = 1;
    // Valid UTF-8 of at most `maxQueryBytes` bytes and `maxQueryWords` words; empty matches
    // every record.
    std::string text;
    SearchField field = SearchField::Category;
    // A category text or the top-level branch of several, valid UTF-8 of at most
    // `maxScopeBytes` bytes; empty: the whole catalogue.
    std::string scope;
    ResultOrder order = ResultOrder::Newest;
    // minPageSize..maxPageSize; nothing: the service's own page size.
    std::optional<std::int64_t> pageSize;
    // Only the records added after the one with this id (>= 0): the `since` key, a last id
    // the client was given with an earlier answer. Nothing: every record.
    std::optional<std::int64_t> since;

    friend bool operator==(const SearchQuery &, const SearchQuery &) = default;
};

inline constexpr std::size_t maxQueryBytes = 1024;
// Each word is one more condition every candidate record is checked against and one more
// parameter of a database query: 16 is more than a person types, and bounds the dearest
// query (16 one-character words that match nearly everything) within the time limit.
inline constexpr std::size_t maxQueryWords = 16;
// As long as the longest category a record may carry.
inline constexpr std::size_t maxScopeBytes = 256;
inline constexpr std::int64_t minPageSize = 10;
inline constexpr std::int64_t maxPageSize = 100;

// The outcome of reading a query string: either a query, or the short reason why it cannot
// be one (answered with 400).
struct QueryParse
{
    SearchQuery query;
    std::string error;

    bool ok() const { return error.empty(); }
};

// Which keys a request reads: a page request all of them, the categories answer only those
// that choose a search (`q`, `t`, `scope`), ignoring the rest like unknown keys.
enum class QueryKeys { Page, Search };

// Reads the raw query string (the part after "?", still percent-encoded) of a catalogue
// request. Keys are `page` (default 1), `q` (default empty), `t` (default category),
// `scope`, `order`, `size` and `since`; unknown keys are ignored whatever they hold; a known key
// given twice is an error. A bare "+" is a space, "%2B" a plus sign.
QueryParse parseQuery(std::string_view rawQuery, QueryKeys keys = QueryKeys::Page);

// The value of the `order` key for `order`.
std::string_view orderName(ResultOrder order);

} // namespace service
