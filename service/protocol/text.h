#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// Decodes %HH escapes (either case of hex digit). With `plusIsSpace` a bare "+" becomes a
// space, as in form-encoded query strings; an escaped "%2B" is always a literal "+".
// Returns nothing when a "%" is not followed by two hexadecimal digits.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no truncated
// sequences.
bool isValidUtf8(std::string_view text);

// Number of code points of valid UTF-8 text.
std::size_t codePointCount(std::string_view utf8);

// ASCII letters lowered; every other byte unchanged, so UTF-8 stays valid.
std::string asciiLower(std::string_view text);

// What every search compares, stored texts and search words alike: ASCII letters lowered,
// the full-width forms U+FF01..U+FF5E as their ASCII counterparts and the ideographic space
// U+3000 as U+0020; every other character unchanged. Valid UTF-8 stays valid.
std::string searchFold(std::string_view utf8);

// The words of a search text (valid UTF-8), folded: a folded text without a space is one word
// as it stands; otherwise the text is split at spaces, a double quote starting or ending a
// part whose spaces belong to its word (the quote itself dropped, an open one running to the
// end). Empty words are dropped and repeated ones kept once, in their first place.
std::vector<std::string> searchWords(std::string_view utf8);

// The key titles are ordered by: the folded title with its leading brackets and marks
// (《》【】「」“”, ASCII punctuation and spaces) skipped; keys compare byte by byte, which for
// UTF-8 is code point order.
std::string titleKey(std::string_view title);

// The distinct single characters and pairs of neighbouring characters of valid UTF-8 text:
// what the short-title index holds for each title.
std::set<std::string> titleGrams(std::string_view utf8);

// `text` as a LIKE pattern that matches any text containing it: "%", "_" and the escape
// character "\\" escaped, "%" on both sides.
std::string containsPattern(std::string_view text);

// `text` as an FTS5 string literal (one phrase), double quotes doubled.
std::string ftsPhrase(std::string_view text);

// Ids in decimal, separated by commas, between `open` and `close`: "{1,2}" is a PostgreSQL
// array literal, "[1,2]" a JSON array.
std::string joinedIds(std::span<const std::int64_t> ids, char open, char close);

// Bytes outside printable ASCII written as \xHH, so that a log line stays one line.
std::string printableForLog(std::string_view text);

// `text` as a person's terminal can show it: its characters kept, and every byte that is no
// part of a valid UTF-8 character, and every control character, written as \xHH ("\xB5"),
// so that a file name of arbitrary bytes reaches the screen as what it is.
std::string readableText(std::string_view text);

} // namespace service
