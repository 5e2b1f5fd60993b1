/*
 * Frames a page of catalogue records as one delimited text body and derives a hash tag from such a
 * body's bytes. Field text passes through appendField, which removes framing bytes, while
 * separators, ids and the trailer are appended directly.
 */
#include "body.h"

#include <string_view>

namespace service {

namespace {

void appendField(std::string &out, std::string_view field)
{
    static constexpr std::string_view fullWidthQuestionMark = "\xEF\xBC\x9F";
    std::size_t i = 0;
    while (i < field.size()) {
        const char c = field[i];
        if (c == recordTerminator || c == fieldSeparator) {
            out.push_back(' ');
        } else if (c == '?' && field.substr(i).starts_with(trailerMarker)) {
            out += fullWidthQuestionMark;
        } else {
            out.push_back(c);
        }
        ++i;
    }
}

} // namespace

std::string responseBody(std::span<const CatalogueRecord> records, std::int64_t total,
                         std::int64_t pageCount)
{
    std::string out;
    // Just a reservation hint: 32 per record covers five separators, the terminator and an id of
    // up to 20 characters.
    std::size_t estimate = 32;
    for (const CatalogueRecord &record : records) {
        estimate += record.category.size() + record.title.size() + record.remark.size() +
                    record.updateTime.size() + record.downloadField.size() + 32;
    }
    out.reserve(estimate);

    for (const CatalogueRecord &record : records) {
        appendField(out, record.category);
        out.push_back(fieldSeparator);
        appendField(out, record.title);
        out.push_back(fieldSeparator);
        appendField(out, record.remark);
        out.push_back(fieldSeparator);
        appendField(out, record.updateTime);
        out.push_back(fieldSeparator);
        appendField(out, record.downloadField);
        out.push_back(fieldSeparator);
        out += std::to_string(record.id);
        out.push_back(recordTerminator);
    }
    out += trailerMarker;
    out += std::to_string(total);
    out.push_back('?');
    out += std::to_string(pageCount);
    return out;
}

std::string entityTagOf(std::string_view body)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : body) {
        // Without the cast, a signed char above 0x7F would sign-extend and flip the hash's upper
        // bits.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    constexpr std::string_view digits = "0123456789abcdef";
    std::string tag(18, '"');
    // Fills from the right, lowest four bits first, leaving the quotes at 0 and 17.
    for (int i = 16; i >= 1; --i, hash >>= 4U)
        tag[static_cast<std::size_t>(i)] = digits[hash & 0xFU];
    return tag;
}

} // namespace service
