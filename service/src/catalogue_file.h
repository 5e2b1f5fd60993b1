#pragma once

#include "record.h"

#include <span>
#include <string>

namespace service {

// Format version kept in the database's user_version; the service refuses other values.
inline constexpr int catalogueFormatVersion = 2;

// Writes `records` as a complete catalogue database at `path`, replacing any file there.
// The database is built beside it and renamed into place, so a service that has the old
// file open keeps reading the old catalogue. Record ids must be unique and texts free of
// NUL characters; otherwise nothing is written. Throws sqlite::Error or std::runtime_error.
void writeCatalogue(const std::string &path, std::span<const CatalogueRecord> records);

} // namespace service
