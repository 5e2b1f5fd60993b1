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

} // namespace service
