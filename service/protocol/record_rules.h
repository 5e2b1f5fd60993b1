#pragma once

#include "record.h"

#include <cstddef>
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

// One labelled link of a download field, as the client splits it.
struct DownloadLink
{
    std::string label;
    std::string address;

    friend bool operator==(const DownloadLink &, const DownloadLink &) = default;
};

// A download field read strictly: its links, or why it is refused. The client splits a field
// leniently (at each terminator "/**/" from the left, each entry at its first separator
// "/*/") and drops what does not fit; a field is stored only when that drops nothing and
// every link can be followed: no text after the last terminator, no entry without a label,
// a separator and an address, no second separator in an entry, and an address with a scheme
// of two characters or more and something after its colon that is not a javascript:,
// vbscript:, data: or file: address (which the client refuses to open). An empty field has
// no links. tests/service/download_field_cases.json holds the cases both sides are tested
// against.
struct DownloadLinks
{
    std::vector<DownloadLink> links;
    // Empty when the field can be stored.
    std::string fault;
};
DownloadLinks readDownloadLinks(std::string_view field);

// Why `record` cannot be stored (NUL characters, invalid UTF-8, a text longer than its
// maximum, an empty category or title, a malformed update time, a download field that
// readDownloadLinks refuses, an id out of range), or empty when it can.
std::string recordFault(const CatalogueRecord &record);

// Throws std::runtime_error naming `record` when it cannot be stored (see recordFault).
void checkRecord(const CatalogueRecord &record);

// Records to be added to a catalogue, under the ids from `firstId` on in their order, each
// checked (checkRecord) as it is read. The records at the positions `skipped` lists (counted
// from 0 in the order `records` are read, ascending) are left out and take no id.
class NumberedRecords final : public RecordPasses
{
public:
    NumberedRecords(const RecordPasses &records, std::int64_t firstId,
                    std::span<const std::int64_t> skipped = {})
        : m_records(records)
        , m_firstId(firstId)
        , m_skipped(skipped)
    {
    }
    void forEach(const RecordSink &visit) const override;

private:
    const RecordPasses &m_records;
    std::int64_t m_firstId;
    std::span<const std::int64_t> m_skipped;
};

} // namespace service
