#pragma once

#include "record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

// Ids a stored record may carry. The bound keeps the serving rank within 64 bits.
inline constexpr std::int64_t minRecordId = 1;
inline constexpr std::int64_t maxRecordId = (std::int64_t{1} << 31) - 1;

// The longest texts a stored record may hold, in bytes of UTF-8. Every page carries whole
// records, so these bound what one record adds to every page it is on (about 10.5 KB, 210 KB
// for a page of 20 records) and what the service keeps of the categories in memory. Each is
// chosen from what the field is used for in the protocol (see service/README.md):
// - a category is a menu entry of the client and a search key; the longest of the client's
//   menus has 25 bytes (9 characters);
inline constexpr std::size_t maxCategoryBytes = 256;
// - a title can be searched by its whole text, and a search text may have 1024 bytes;
inline constexpr std::size_t maxTitleBytes = 1024;
// - a remark is a short note shown in one column beside the title;
inline constexpr std::size_t maxRemarkBytes = 1024;
// - the download links: several addresses of up to 2 KiB each (the longest address common
//   browsers and download tools take), as many bytes as the service takes in a request target.
inline constexpr std::size_t maxDownloadFieldBytes = 8 * 1024;

// Seconds since 1970-01-01 00:00:00 of an update time written exactly "YYYY-MM-DD HH:MM:SS",
// a real date and time from 1970 to 2099; nothing for any other text.
std::optional<std::int64_t> updateSeconds(std::string_view updateTime);

// The record's place in the serving order: ascending ranks go from the latest update time to
// the earliest, and among equal times from the highest id to the lowest. Ranks have gaps, so
// a new record takes its place without renumbering the others; every index that lists
// records by rank yields them already in serving order. `updateTime` must pass
// updateSeconds and `id` lie in [minRecordId, maxRecordId].
std::int64_t servingRank(std::string_view updateTime, std::int64_t id);

// Why `record` cannot be stored (NUL characters, invalid UTF-8, a text longer than its
// maximum, an empty category or title, a malformed update time, an id out of range), or empty
// when it can.
std::string recordFault(const CatalogueRecord &record);

// Throws std::runtime_error naming `record` when it cannot be stored (see recordFault).
void checkRecord(const CatalogueRecord &record);

// Records to be added to a catalogue, under the ids from `firstId` on in their order, each
// checked (checkRecord) as it is read.
class NumberedRecords final : public RecordPasses
{
public:
    NumberedRecords(const RecordPasses &records, std::int64_t firstId)
        : m_records(records)
        , m_firstId(firstId)
    {
    }
    void forEach(const RecordSink &visit) const override;

private:
    const RecordPasses &m_records;
    std::int64_t m_firstId;
};

} // namespace service
