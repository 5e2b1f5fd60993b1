#pragma once

#include "record.h"

#include <cstdint>
#include <span>
#include <string>

namespace service {

// Writes to the catalogue at `database`, a PostgreSQL connection URI or an SQLite file path
// (see isPostgresAddress). Each call is one transaction: it stores everything or, when it
// throws (StoreError or std::runtime_error), nothing.

// Replaces the whole catalogue with `records` (creating it when there is none).
void replaceCatalogue(const std::string &database, std::span<const CatalogueRecord> records);

// Adds `records` under new ids, following the highest id ever stored in order (an id of a
// removed record is not given again); returns the first new id.
std::int64_t addRecords(const std::string &database, std::span<const CatalogueRecord> records);

// Removes the records with these ids; ids not in the catalogue are skipped. Returns how
// many records were removed.
std::int64_t removeRecords(const std::string &database, std::span<const std::int64_t> ids);

} // namespace service
