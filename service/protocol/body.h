#pragma once

#include "record.h"

#include <cstdint>
#include <span>
#include <string>

namespace service {

inline constexpr char recordTerminator = '\x01';
inline constexpr char fieldSeparator = '\x02';
inline constexpr std::string_view trailerMarker = "?TtbBa?";

// The response body: each record's fields in the order Category, Title, Remark, UpdateTime,
// DownloadField, Id joined by U+0002 and followed by U+0001, then "?TtbBa?", `total`, "?",
// `pageCount`. Text of a field that would break the framing (U+0001, U+0002, the marker) is
// neutralised: the control characters become spaces and the marker's first "?" becomes the
// full-width "？", so a stray value can never shift the client's reading of later fields.
std::string responseBody(std::span<const CatalogueRecord> records, std::int64_t total,
                         std::int64_t pageCount);

// A strong tag made from an answer's bytes (64-bit FNV-1a, 16 hexadecimal digits in quotes):
// the same answer has the same tag from every store and every instance, and only a different
// body, whatever made it differ, gets a different tag.
std::string entityTagOf(std::string_view body);

} // namespace service
