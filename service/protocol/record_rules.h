#pragma once

#include "record.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// Ids a stored record may carry. The bound keeps the serving rank within 64 bits.
inline constexpr std::int64_t minRecordId = 1;
inline constexpr std::int64_t maxRecordId = (std::int64_t{1} << 31) - 1;

// Seconds since 1970-01-01 00:00:00 of an update time written exactly "YYYY-MM-DD HH:MM:SS",
// a real date and time from 1970 to 2099; nothing for any other text.
std::optional<std::int64_t> updateSeconds(std::string_view updateTime);

// The record's place in the serving order: ascending ranks go from the latest update time to
// the earliest, and among equal times from the highest id to the lowest. Ranks have gaps, so
// a new record takes its place without renumbering the others; every index that lists
// records by rank yields them already in serving order. `updateTime` must pass
// updateSeconds and `id` lie in [minRecordId, maxRecordId].
std::int64_t servingRank(std::string_view updateTime, std::int64_t id);

// Why `record` cannot be stored (NUL characters, an empty category or title, a malformed
// update time, an id out of range), or empty when it can.
std::string recordFault(const CatalogueRecord &record);

// Throws std::runtime_error naming the first record that cannot be stored, or an id used
// twice.
void checkRecords(std::span<const CatalogueRecord> records);

// The records in serving order (ascending servingRank); they must have passed checkRecords.
std::vector<const CatalogueRecord *> inServingOrder(std::span<const CatalogueRecord> records);

} // namespace service
