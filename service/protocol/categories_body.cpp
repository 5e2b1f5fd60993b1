/*
 * Writes a categories answer as JSON text by direct appending, with names going through
 * appendString for quoting and escaping. Whether the answer carries a total match count decides
 * the shape of the whole object.
 */
#include "categories_body.h"

#include <array>
#include <string_view>

namespace service {

namespace {

void appendString(std::string &out, std::string_view text)
{
    static constexpr std::string_view digits = "0123456789abcdef";
    out.push_back('"');
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20U) {
            out += "\\u00";
            out.push_back(digits[byte >> 4U]);
            out.push_back(digits[byte & 0x0FU]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

} // namespace

std::string categoriesBody(const CategoriesAnswer &answer)
{
    std::string out = "{\"protocol\":" + std::to_string(protocolVersion) +
                      ",\"records\":" + std::to_string(answer.records);
    if (answer.matches)
        out += ",\"matches\":" + std::to_string(*answer.matches);
    out += ",\"categories\":[";
    bool first = true;
    for (const CategoryTally &category : answer.categories) {
        // The line break comes before each entry, so an empty list still gives "[]".
        out += first ? "\n{\"name\":" : ",\n{\"name\":";
        first = false;
        appendString(out, category.name);
        out += ",\"records\":" + std::to_string(category.records);
        // Tests the answer's optional, not the tally: a category's count is left out when no total
        // is set, even if nonzero.
        if (answer.matches)
            out += ",\"matches\":" + std::to_string(category.matches);
        out.push_back('}');
    }
    out += "]}\n";
    return out;
}

} // namespace service
