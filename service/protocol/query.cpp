/*
 * Turns a raw query string into a SearchQuery or a reason for refusal. parseQuery splits at "&",
 * decodes each key, looks it up in a table and lets the table index choose the check for its
 * value. parsePage supplies the integers for page, size and since, and orderName supplies the
 * spellings that order values are compared with. Reading stops at the first error, when the query
 * may already be partly filled, so ok() has to be checked before it is used.
 */
#include "query.h"

#include "text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>

namespace service {

namespace {

// Plain decimal with an optional minus sign; leading zeros are tolerated.
std::optional<std::int64_t> parsePage(std::string_view text)
{
    // The sign is set aside just for the digit check; from_chars later reads the whole text, sign
    // included. "-" alone has no digits and is refused, as is "--5".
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
    // Every character is known to be a digit by now, so out of range means too large in size, and
    // the sign tells which end to clamp to: "99999999999999999999" gives the largest 64-bit value.
    if (status == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    }
    if (status != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string_view orderName(ResultOrder order)
{
    // Newest leaves the switch for the final return, which also gives a result for a value outside
    // the enumerators.
    switch (order) {
    case ResultOrder::Newest:
        break;
    case ResultOrder::Oldest:
        return "oldest";
    case ResultOrder::Title:
        return "title";
    case ResultOrder::TitleDescending:
        return "title-desc";
    case ResultOrder::Category:
        return "category";
    case ResultOrder::CategoryDescending:
        return "category-desc";
    }
    return "newest";
}

QueryParse parseQuery(std::string_view rawQuery, QueryKeys keys)
{
    // The position of a key here is its case number in the switch below and its slot in `seen`.
    // Reordering the list means changing the cases and the 1 to 3 range in `reads` with it.
    static constexpr std::array<std::string_view, 7> known = {"page",  "q",    "t",    "scope",
                                                              "order", "size", "since"};
    // The keys the categories answer reads: q, t and scope.
    const auto reads = [keys](std::size_t key) {
        return keys == QueryKeys::Page || (key >= 1 && key <= 3);
    };
    QueryParse result;
    std::array<bool, known.size()> seen{};

    std::size_t start = 0;
    // With `<=`, an empty query makes one pass over an empty pair. The last pair sets `start` to
    // size + 1, which ends the loop.
    while (start <= rawQuery.size()) {
        std::size_t end = rawQuery.find('&', start);
        if (end == std::string_view::npos)
            end = rawQuery.size();
        const std::string_view pair = rawQuery.substr(start, end - start);
        start = end + 1;
        if (pair.empty())
            continue;

        // Splits at the first "=", so "q=a=b" has the value "a=b", and "q" without one has an
        // empty value. Splitting before decoding keeps an escaped "%3D" or "%26" as part of the
        // text.
        const std::size_t equals = pair.find('=');
        const std::string_view rawKey = pair.substr(0, equals);
        const std::string_view rawValue =
            equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        // A key that does not decode cannot be one of ours: it is ignored like any unknown key.
        const std::optional<std::string> key = percentDecode(rawKey, true);
        if (!key)
            continue;
        const auto found = std::find(known.begin(), known.end(), *key);
        const auto index = static_cast<std::size_t>(found - known.begin());
        // Skipped before the repeat check and the value's decoding, so a key this request does not
        // read may be repeated or hold a broken escape without error.
        if (found == known.end() || !reads(index))
            continue;

        // Compares decoded keys, so "q=a&%71=b" is a repeat too.
        if (seen[index]) {
            result.error = "repeated key: " + *key;
            return result;
        }
        seen[index] = true;

        const std::optional<std::string> value = percentDecode(rawValue, true);
        if (!value) {
            result.error = "malformed percent-escape in " + *key;
            return result;
        }

        SearchQuery &query = result.query;
        switch (index) {
        case 0: {
            const std::optional<std::int64_t> page = parsePage(*value);
            if (!page) {
                result.error = "page is not a decimal integer";
                return result;
            }
            query.page = *page;
            break;
        }
        case 1:
            // The limit counts decoded bytes: "%41" counts as one. Words are counted last, on text
            // already known to be short and valid.
            if (value->size() > maxQueryBytes) {
                result.error = "q is longer than 1024 bytes";
                return result;
            }
            if (!isValidUtf8(*value)) {
                result.error = "q is not valid UTF-8";
                return result;
            }
            if (searchWords(*value).size() > maxQueryWords) {
                result.error = "q has more than " + std::to_string(maxQueryWords) + " words";
                return result;
            }
            query.text = *value;
            break;
        case 2:
            // The whole value must be one of these three characters, which makes the cast below
            // yield a SearchField enumerator.
            if (*value == "0" || *value == "1" || *value == "2") {
                query.field = static_cast<SearchField>((*value)[0] - '0');
            } else {
                result.error = "t must be 0 (category), 1 (title) or 2 (all fields)";
                return result;
            }
            break;
        case 3:
            if (value->size() > maxScopeBytes) {
                result.error = "scope is longer than " + std::to_string(maxScopeBytes) + " bytes";
                return result;
            }
            if (!isValidUtf8(*value)) {
                result.error = "scope is not valid UTF-8";
                return result;
            }
            query.scope = *value;
            break;
        case 4: {
            bool named = false;
            // Matching through orderName keeps parsing and naming in step, but a new order must
            // also be added to this list and to the message.
            for (const ResultOrder order :
                 {ResultOrder::Newest, ResultOrder::Oldest, ResultOrder::Title,
                  ResultOrder::TitleDescending, ResultOrder::Category,
                  ResultOrder::CategoryDescending}) {
                if (*value == orderName(order)) {
                    query.order = order;
                    named = true;
                }
            }
            if (!named) {
                result.error =
                    "order must be newest, oldest, title, title-desc, category or category-desc";
                return result;
            }
            break;
        }
        case 6: {
            const std::optional<std::int64_t> since =
                value->starts_with('-') ? std::nullopt : parsePage(*value);
            // A value past 64 bits was clamped, which names no id any catalogue gives.
            if (!since) {
                result.error = "since must be a record id, a whole number from 0";
                return result;
            }
            query.since = *since;
            break;
        }
        // Index 5, `size`. A new key needs its own case, or its value would be read as a page
        // size.
        default: {
            const std::optional<std::int64_t> size =
                value->starts_with('-') ? std::nullopt : parsePage(*value);
            // A number past 64 bits arrives clamped to the maximum and fails the upper bound like
            // any other large size.
            if (!size || *size < minPageSize || *size > maxPageSize) {
                result.error = "size must be a whole number from " + std::to_string(minPageSize) +
                               " to " + std::to_string(maxPageSize);
                return result;
            }
            query.pageSize = *size;
            break;
        }
        }
    }
    return result;
}

} // namespace service
