#include "catalogue_writes.h"

#include "catalogue_file.h"
#include "store_choice.h"
#include "postgres_catalogue.h"

namespace service {

void replaceCatalogue(const std::string &database, std::span<const CatalogueRecord> records)
{
    if (isPostgresAddress(database))
        writePostgresCatalogue(database, records);
    else
        writeCatalogue(database, records);
}

std::int64_t addRecords(const std::string &database, std::span<const CatalogueRecord> records)
{
    return isPostgresAddress(database) ? addToPostgresCatalogue(database, records)
                                       : addToCatalogue(database, records);
}

std::int64_t removeRecords(const std::string &database, std::span<const std::int64_t> ids)
{
    return isPostgresAddress(database) ? removeFromPostgresCatalogue(database, ids)
                                       : removeFromCatalogue(database, ids);
}

} // namespace service
