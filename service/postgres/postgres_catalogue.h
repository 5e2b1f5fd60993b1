#pragma once

#include "record.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace service {

// Format of the catalogue schema in PostgreSQL, kept in catalogue.state; the service refuses
// other values.
inline constexpr int postgresFormatVersion = 4;
// The first format that can be rewritten in this one (readPostgresCatalogue reads it).
inline constexpr int oldestUpgradablePostgresFormat = 3;

// Throws StoreError unless the database behind `connection` holds a catalogue of the current
// format. With a deadline, the connection must be in nonblocking mode (postgres::connect with
// a deadline), and the check gives up at it.
void checkPostgresFormat(PGconn *connection);
void checkPostgresFormat(PGconn *connection, std::chrono::steady_clock::time_point deadline);

// The PostgreSQL counterparts of writeCatalogue, addToCatalogue and removeFromCatalogue, with
// the same contracts; `uri` is a libpq connection URI without a password.
//
// The whole catalogue is written into a schema of its own and swapped in at the end of one
// transaction, so that a running service answers from the old catalogue until the new one
// is complete, and then from the new one. The database needs the pg_trgm extension
// (created when missing, which takes a role allowed to create it).
void writePostgresCatalogue(const std::string &uri, const RecordPasses &records,
                            std::int64_t nextIdAtLeast = 1);
// The counterparts of catalogueFileHeader and readCatalogueFile.
CatalogueHeader postgresCatalogueHeader(const std::string &uri);
void readPostgresCatalogue(const std::string &uri, const RecordSink &take);
// The counterpart of recordsInCatalogueFile: the records of the catalogue schema, nullopt when
// there is none; throws StoreError when a schema of that name holds something else.
std::optional<std::int64_t> recordsInPostgresCatalogue(const std::string &uri);
AddedRecords addToPostgresCatalogue(const std::string &uri, const RecordPasses &records);
std::int64_t removeFromPostgresCatalogue(const std::string &uri, std::span<const std::int64_t> ids);

} // namespace service
