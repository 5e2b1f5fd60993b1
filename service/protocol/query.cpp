#include "query.h"

#include "text.h"

#include <charconv>
#include <limits>
#include <optional>

namespace service {

namespace {

// Plain decimal with an optional minus sign; leading zeros are tolerated.
std::optional<std::int64_t> parsePage(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty())
        return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    }
    if (status != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

QueryParse parseQuery(std::string_view rawQuery)
{
    QueryParse result;
    bool seenPage = false;
    bool seenText = false;
    bool seenField = false;

    std::size_t start = 0;
    while (start <= rawQuery.size()) {
        std::size_t end = rawQuery.find('&', start);
        if (end == std::string_view::npos)
            end = rawQuery.size();
        const std::string_view pair = rawQuery.substr(start, end - start);
        start = end + 1;
        if (pair.empty())
            continue;

        const std::size_t equals = pair.find('=');
        const std::string_view rawKey = pair.substr(0, equals);
        const std::string_view rawValue =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        // A key that does not decode cannot be one of ours: it is ignored like any unknown key.
        const std::optional<std::string> key = percentDecode(rawKey, true);
        if (!key || (*key != "page" && *key != "q" && *key != "t"))
            continue;

        bool &seen = *key == "page" ? seenPage : *key == "q" ? seenText : seenField;
        if (seen) {
            result.error = "repeated key: " + *key;
            return result;
        }
        seen = true;

        const std::optional<std::string> value = percentDecode(rawValue, true);
        if (!value) {
            result.error = "malformed percent-escape in " + *key;
            return result;
        }

        if (*key == "page") {
            const std::optional<std::int64_t> page = parsePage(*value);
            if (!page) {
                result.error = "page is not a decimal integer";
                return result;
            }
            result.query.page = *page;
        } else if (*key == "q") {
            if (value->size() > maxQueryBytes) {
                result.error = "q is longer than 1024 bytes";
                return result;
            }
            if (!isValidUtf8(*value)) {
                result.error = "q is not valid UTF-8";
                return result;
            }
            result.query.text = *value;
        } else {
            if (*value == "0") {
                result.query.field = SearchField::Category;
            } else if (*value == "1") {
                result.query.field = SearchField::Title;
            } else {
                result.error = "t must be 0 (category) or 1 (title)";
                return result;
            }
        }
    }
    return result;
}

} // namespace service
