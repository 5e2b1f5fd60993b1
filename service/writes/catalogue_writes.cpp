/*
 * Carries out the writes to a catalogue, handing each to the PostgreSQL or the SQLite functions as
 * isPostgresAddress decides from the address. Replacing, adding and upgrading first gather their
 * records in a RecordSpool and call the store's writing function afterwards, so a producer or
 * reader that throws midway ends the call before that function runs. Replacing and upgrading rank
 * the records and sort the spool; adding keeps the producer's order, and removing passes the ids
 * straight on.
 */
#include "catalogue_writes.h"

#include "catalogue_file.h"
#include "postgres_catalogue.h"
#include "record_rules.h"
#include "record_spool.h"
#include "store_choice.h"

namespace service {

namespace {

// The span is copied into the producer but the records are not, so the producer must run while the
// caller's records still exist; the two callers below run it before they return.
RecordProducer producerOf(std::span<const CatalogueRecord> records)
{
    return [records](const RecordSink &take) {
        for (const CatalogueRecord &record : records)
            take(record);
    };
}

// 20001 as "20,001".
std::string groupedDigits(std::int64_t number)
{
    std::string digits = std::to_string(number);
    // Working leftwards keeps the next position right after an insertion. For 20001, `at` is 2,
    // then -1, which is why it is signed; for -123456 it is 4, then 1, where the minus sign stops
    // a comma from following it.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0 && digits[at - 1] != '-';
         at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

} // namespace

std::string catalogueToBeReplaced(const std::string &database)
{
    const std::optional<std::int64_t> records = isPostgresAddress(database)
                                                    ? recordsInPostgresCatalogue(database)
                                                    : recordsInCatalogueFile(database);
    // A catalogue that exists but holds no records still gets a text, "a catalogue of 0 records".
    if (!records)
        return {};
    return "a catalogue of " + groupedDigits(*records) + (*records == 1 ? " record" : " records");
}

void replaceCatalogue(const std::string &database, const RecordProducer &produce)
{
    RecordSpool spool;
    produce([&spool](const CatalogueRecord &record) {
        checkRecord(record);
        spool.add(record, servingRank(record.updateTime, record.id));
    });
    // Both stores lay the rows down in the order the pages read them.
    spool.sortForServing();
    if (isPostgresAddress(database))
        writePostgresCatalogue(database, spool);
    else
        writeCatalogue(database, spool);
}

UpgradedCatalogue upgradeCatalogue(const std::string &database)
{
    const bool postgres = isPostgresAddress(database);
    const CatalogueHeader header =
        postgres ? postgresCatalogueHeader(database) : catalogueFileHeader(database);
    const int current = postgres ? postgresFormatVersion : catalogueFormatVersion;
    const int oldest = postgres ? oldestUpgradablePostgresFormat : oldestUpgradableFormat;
    if (header.format == current)
        return {current, current, 0};
    if (header.format < oldest || header.format > current) {
        throw StoreError(database + " holds a catalogue of format " +
                         std::to_string(header.format) + ", which cannot be upgraded to format " +
                         std::to_string(current) + "; write it again from its records");
    }
    // Kept as stored, without the checks of today's imports: the catalogue accepted them, and
    // an upgrade that dropped or refused a record would lose what the operator has.
    RecordSpool spool;
    const RecordSink keep = [&spool](const CatalogueRecord &record) {
        spool.add(record, servingRank(record.updateTime, record.id));
    };
    // The reading must be over before the writing starts, since both work on the same database.
    postgres ? readPostgresCatalogue(database, keep) : readCatalogueFile(database, keep);
    spool.sortForServing();
    // The kept records alone cannot tell the next id: with 7 the highest left and nextId 10, ids 8
    // and 9 may have been given and removed.
    if (postgres)
        writePostgresCatalogue(database, spool, header.nextId);
    else
        writeCatalogue(database, spool, header.nextId);
    return {header.format, current, spool.size()};
}

void replaceCatalogue(const std::string &database, std::span<const CatalogueRecord> records)
{
    replaceCatalogue(database, producerOf(records));
}

AddedRecords addRecords(const std::string &database, const RecordProducer &produce)
{
    RecordSpool spool;
    // No rank is worked out here: servingRank takes the id, and these records get theirs from the
    // store later.
    produce([&spool](const CatalogueRecord &record) { spool.add(record); });
    if (spool.size() == 0)
        return {};
    return isPostgresAddress(database) ? addToPostgresCatalogue(database, spool)
                                       : addToCatalogue(database, spool);
}

AddedRecords addRecords(const std::string &database, std::span<const CatalogueRecord> records)
{
    return addRecords(database, producerOf(records));
}

std::int64_t removeRecords(const std::string &database, std::span<const std::int64_t> ids)
{
    return isPostgresAddress(database) ? removeFromPostgresCatalogue(database, ids)
                                       : removeFromCatalogue(database, ids);
}

} // namespace service
