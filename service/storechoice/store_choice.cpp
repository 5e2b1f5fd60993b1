#include "store_choice.h"

#include "postgres_store.h"
#include "sqlite_store.h"

namespace service {

bool isPostgresAddress(std::string_view database)
{
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<CatalogueStore> openCatalogueStore(const std::string &database, StoreLimits limits)
{
    if (isPostgresAddress(database))
        return std::make_unique<PostgresStore>(database, limits);
    return std::make_unique<SqliteStore>(database, limits);
}

} // namespace service
