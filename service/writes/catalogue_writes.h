#pragma once

#include "record.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace service {

// Writes to the catalogue at `database`, a PostgreSQL connection URI or an SQLite file path
// (see isPostgresAddress). Each call is one transaction: it stores everything or, when it
// throws (StoreError or std::runtime_error), nothing.
//
// The records come from a producer that hands them, one at a time, to the sink it is given.
// They are kept in a temporary file (in TMPDIR, about as large as the records) until they
// are all there, and only then is the catalogue touched: whatever the producer throws (a
// faulty line of a file, say) leaves the catalogue alone, and the memory a write takes does
// not grow with the number of records.
using RecordProducer = std::function<void(const RecordSink &take)>;

// Replaces the whole catalogue with the records (creating it when there is none). Every
// record must pass recordFault, and no id may be used twice.
void replaceCatalogue(const std::string &database, const RecordProducer &produce);
void replaceCatalogue(const std::string &database, std::span<const CatalogueRecord> records);

// What replacing the catalogue at `database` would lose, as a person reads it ("a catalogue of
// 20,001 records"); empty when there is nothing there (no file, an empty one, a database
// without tables, no catalogue schema). Throws StoreError when the database holds something
// that is not a catalogue, which no catalogue may be written over, saying what it holds.
std::string catalogueToBeReplaced(const std::string &database);

struct UpgradedCatalogue
{
    // The format the catalogue was in, and is in now: the same when there was nothing to do.
    int formerFormat = 0;
    int format = 0;
    std::int64_t records = 0;
};

// Rewrites a catalogue of an older format in the current one, keeping every record as stored
// with its id, and the id the next import gives (a removed record's id still never comes
// back). The version moves on, so that no client's copy of a page passes for a new one. A
// catalogue already of the current format is left alone. Throws StoreError when there is no
// catalogue, or one of a format too old to read, having written nothing.
UpgradedCatalogue upgradeCatalogue(const std::string &database);

// Adds the records under new ids, following the highest id ever stored, in order (an id of a
// removed record is not given again); the records' own ids are ignored. A record equal in
// every other field to one already stored, or to one before it among these, is skipped: an
// import run twice stores nothing twice. When nothing is left to add, the catalogue is not
// touched (count 0).
AddedRecords addRecords(const std::string &database, const RecordProducer &produce);
AddedRecords addRecords(const std::string &database, std::span<const CatalogueRecord> records);

// Removes the records with these ids; ids not in the catalogue are skipped. Returns how
// many records were removed.
std::int64_t removeRecords(const std::string &database, std::span<const std::int64_t> ids);

} // namespace service
