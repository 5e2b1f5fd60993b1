#pragma once

#include "record.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace service {

// Format version kept in the database's user_version; the service refuses other values.
inline constexpr int catalogueFormatVersion = 4;

// The first format that can be rewritten in this one (readCatalogueFile reads it).
inline constexpr int oldestUpgradableFormat = 3;

// Writes `records` as a complete catalogue database at `path`, replacing any catalogue there.
// The database is built beside it, then copied into the file at `path` in one transaction,
// or renamed into place when there is none, so a service reading the old catalogue goes on
// reading it until the new one is complete. The records come in serving order, each passed
// recordFault, no id twice. The first id an import gives is `nextIdAtLeast` or the one after
// the highest record's, whichever is higher. Throws StoreError or std::runtime_error, having
// written nothing.
void writeCatalogue(const std::string &path, const RecordPasses &records,
                    std::int64_t nextIdAtLeast = 1);

// The format and next id of the catalogue at `path`, of any format; throws StoreError when
// there is no catalogue there. Writes nothing.
CatalogueHeader catalogueFileHeader(const std::string &path);
// Every record of the catalogue at `path` (this format or oldestUpgradableFormat onwards), in
// serving order, as stored. Writes nothing.
void readCatalogueFile(const std::string &path, const RecordSink &take);

// How many records the catalogue at `path` holds (of this format or an older one), for what
// writing a catalogue over it would lose; nullopt when it holds nothing: no file, an empty
// one, or a database without tables. Throws StoreError when it holds anything else, naming
// what (a database of other tables, a file that is no database). Writes nothing.
std::optional<std::int64_t> recordsInCatalogueFile(const std::string &path);

// Adds `records` to the catalogue at `path` in one transaction, giving them the ids after
// the highest id ever stored there, in order (their own ids are ignored), so that the id of
// a removed record never returns. A record equal in every other field to one stored before
// it (already there, or added just now) is skipped; when every record is, nothing is written.
// Every record must pass recordFault once it has its id; otherwise nothing is stored.
// Throws StoreError or std::runtime_error.
AddedRecords addToCatalogue(const std::string &path, const RecordPasses &records);

// Removes the records with these ids from the catalogue at `path` in one transaction; ids
// that are not in it are skipped. Returns how many records were removed. Throws StoreError.
std::int64_t removeFromCatalogue(const std::string &path, std::span<const std::int64_t> ids);

} // namespace service
