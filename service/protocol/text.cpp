/*
 * Decodes, checks, folds and escapes text without depending on a locale. searchFold is the common
 * ground: searchWords and titleKey fold before they look for spaces, quotes or marks, so
 * full-width forms act like their ASCII counterparts. codePointCount and titleGrams look only for
 * continuation bytes and expect text that isValidUtf8 would accept. The remaining functions build
 * query patterns, log and terminal text, and id lists; none of them share state.
 */
#include "text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace service {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0U) == 0x80U;
}

} // namespace

// The decoded bytes are not checked: they may be invalid UTF-8, or hold a NUL, which isValidUtf8
// accepts.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // "%2B" gives 2 * 16 + 11 = 43, a plus sign. Stepping over both digits keeps a decoded
            // byte from being decoded again: "%252B" becomes "%2B".
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80U) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t minimum = 0;
        if ((lead & 0xE0U) == 0xC0U) {
            length = 2;
            codePoint = lead & 0x1FU;
            minimum = 0x80;
        } else if ((lead & 0xF0U) == 0xE0U) {
            length = 3;
            codePoint = lead & 0x0FU;
            minimum = 0x800;
        } else if ((lead & 0xF8U) == 0xF0U) {
            length = 4;
            codePoint = lead & 0x07U;
            minimum = 0x10000;
        } else {
            return false;
        }
        // Tested before the continuation bytes are read, since a cut-off sequence would lead the
        // loop past the end.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (!isContinuation(next))
                return false;
            codePoint = (codePoint << 6) | (next & 0x3FU);
        }
        // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. F4 90 80 80 decodes
        // to 0x110000 and fails the upper bound.
        if (codePoint < minimum || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::size_t codePointCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char c : utf8) {
        if (!isContinuation(static_cast<unsigned char>(c)))
            ++count;
    }
    return count;
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string searchFold(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 'A' && byte <= 'Z') {
            out.push_back(static_cast<char>(byte - 'A' + 'a'));
            continue;
        }
        if (byte == 0xEFU && i + 2 < utf8.size()) {
            // U+FF01..U+FF5E: EF BC 81..EF BC BF and EF BD 80..EF BD 9E.
            const auto second = static_cast<unsigned char>(utf8[i + 1]);
            const auto third = static_cast<unsigned char>(utf8[i + 2]);
            // The lead byte EF supplies the top four bits. EF BC A1 gives 0xFF21, which becomes
            // 0x41 ("A") and is lowered below, because this branch bypasses the plain letter test.
            const std::uint32_t codePoint = 0xF000U | ((second & 0x3FU) << 6U) | (third & 0x3FU);
            if ((second == 0xBCU || second == 0xBDU) && codePoint >= 0xFF01U &&
                codePoint <= 0xFF5EU) {
                char ascii = static_cast<char>(codePoint - 0xFF01U + 0x21U);
                if (ascii >= 'A' && ascii <= 'Z')
                    ascii = static_cast<char>(ascii - 'A' + 'a');
                out.push_back(ascii);
                i += 2;
                continue;
            }
        }
        // Compared with char literals: where char is signed, the byte 0x80 is negative and would
        // not equal the int 0x80.
        if (byte == 0xE3U && i + 2 < utf8.size() && utf8[i + 1] == '\x80' &&
            utf8[i + 2] == '\x80') {
            out.push_back(' ');
            i += 2;
            continue;
        }
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

std::vector<std::string> searchWords(std::string_view utf8)
{
    const std::string folded = searchFold(utf8);
    std::vector<std::string> words;
    const auto keep = [&words](std::string word) {
        if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(std::move(word));
    };
    // Without a space the quotes have nothing to group and stay in the word, so a quoted single
    // word is searched with its quotes. With spaces, `ab "c d" ab` gives the words `ab` and `c d`.
    if (folded.find(' ') == std::string::npos) {
        keep(folded);
        return words;
    }
    std::string word;
    bool quoted = false;
    for (const char c : folded) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            keep(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    keep(std::move(word));
    return words;
}

std::string titleKey(std::string_view title)
{
    static constexpr std::string_view marks[] = {"《", "》", "【", "】", "「", "」", "“", "”"};
    const std::string folded = searchFold(title);
    std::string_view rest = folded;
    // Repeats until a pass skips nothing, so mixed runs go too: "《[1] Ab" becomes "1] ab". A title
    // of marks alone gives an empty key.
    for (bool skipped = true; skipped && !rest.empty();) {
        skipped = false;
        const char first = rest.front();
        const bool alphanumeric = (first >= '0' && first <= '9') || (first >= 'a' && first <= 'z');
        // Bytes of multi-byte characters fail this test whether char is signed (negative) or
        // unsigned (above 0x7F), and are left to the marks below.
        if (first >= ' ' && first < 0x7F && !alphanumeric) {
            rest.remove_prefix(1);
            skipped = true;
            continue;
        }
        for (const std::string_view mark : marks) {
            if (rest.starts_with(mark)) {
                rest.remove_prefix(mark.size());
                skipped = true;
                break;
            }
        }
    }
    return std::string(rest);
}

std::set<std::string> titleGrams(std::string_view utf8)
{
    std::vector<std::string_view> points;
    std::size_t start = 0;
    // Runs one past the last byte so that the final character is closed as well; empty text never
    // enters the loop.
    for (std::size_t i = 1; i <= utf8.size(); ++i) {
        if (i == utf8.size() || !isContinuation(static_cast<unsigned char>(utf8[i]))) {
            points.push_back(utf8.substr(start, i - start));
            start = i;
        }
    }
    std::set<std::string> grams;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // "abc" gives a, b, c, ab and bc, so a word of one or two characters is itself an entry to
        // look up.
        grams.emplace(points[i]);
        if (i + 1 < points.size())
            grams.emplace(std::string(points[i]) + std::string(points[i + 1]));
    }
    return grams;
}

std::string containsPattern(std::string_view text)
{
    // `50%` becomes `%50\%%`. SQLite takes the backslash as an escape only when the LIKE has an
    // ESCAPE clause; PostgreSQL does by default.
    std::string out = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('%');
    return out;
}

std::string ftsPhrase(std::string_view text)
{
    // Inside the quotes FTS5 does not read words such as AND as operators. `a"b` becomes `"a""b"`.
    std::string phrase = "\"";
    for (const char c : text) {
        if (c == '"')
            phrase.push_back('"');
        phrase.push_back(c);
    }
    phrase.push_back('"');
    return phrase;
}

namespace {

void appendEscaped(std::string &out, unsigned char byte)
{
    static constexpr std::array<char, 16> digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                    '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    out += "\\x";
    out.push_back(digits[byte >> 4U]);
    out.push_back(digits[byte & 0x0FU]);
}

// The bytes a UTF-8 character starting with `lead` takes; 0 for a byte no character starts
// with.
std::size_t sequenceLength(unsigned char lead)
{
    // C0 and C1 could only start overlong forms, and F5 upwards only code points above U+10FFFF;
    // 80 to BF are continuation bytes.
    return lead < 0x80U   ? 1
           : lead < 0xC2U ? 0
           : lead < 0xE0U ? 2
           : lead < 0xF0U ? 3
           : lead < 0xF5U ? 4
                          : 0;
}

} // namespace

std::string printableForLog(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so an escape written here cannot be confused with one in
        // the input: `\x41` comes out as `\x5Cx41`. A space becomes `\x20`.
        if (byte >= 0x21U && byte < 0x7FU && c != '\\')
            out.push_back(c);
        else
            appendEscaped(out, byte);
    }
    return out;
}

std::string readableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = sequenceLength(byte);
        const bool control = byte < 0x20U || byte == 0x7FU;
        // substr stops at the end of the text, so a cut-off character comes out short and fails
        // the check. Just one byte is escaped before reading resumes: E3 41 gives `\xE3A`.
        if (length == 0 || control || !isValidUtf8(text.substr(at, length))) {
            appendEscaped(out, byte);
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

std::string joinedIds(std::span<const std::int64_t> ids, char open, char close)
{
    // An empty list gives just the two brackets, "{}" or "[]", which are still valid empty arrays.
    std::string out(1, open);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            out += ',';
        out += std::to_string(ids[i]);
    }
    return out + close;
}

} // namespace service
