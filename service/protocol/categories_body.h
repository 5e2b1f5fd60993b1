#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

// The protocol version this service speaks, named by the categories answer.
inline constexpr int protocolVersion = 2;

// One category of the categories answer.
struct CategoryTally
{
    std::string name;
    std::int64_t records = 0;
    // For a search: how many of the category's records it matches.
    std::int64_t matches = 0;

    friend bool operator==(const CategoryTally &, const CategoryTally &) = default;
};

// Every category holding records, by name in code point order, with the catalogue's record
// count and, for a search (`matches` set), how many records the search matches.
struct CategoriesAnswer
{
    std::int64_t records = 0;
    std::optional<std::int64_t> matches;
    std::vector<CategoryTally> categories;

    friend bool operator==(const CategoriesAnswer &, const CategoriesAnswer &) = default;
};

// The answer as the JSON object docs/protocol.md gives: `protocol`, `records`, `matches` for
// a search, and `categories` with `name`, `records` and, for a search, `matches`. Strings are
// UTF-8 with `"`, `\` and control characters escaped.
std::string categoriesBody(const CategoriesAnswer &answer);

} // namespace service
