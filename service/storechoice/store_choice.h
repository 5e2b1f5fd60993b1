#pragma once

#include "catalogue_store.h"

#include <memory>
#include <string>
#include <string_view>

namespace service {

// Reading a catalogue starts here, the only reading code that knows every kind of store, so
// that the layers above name only the interface and link neither database client library.

// True when `database` names a PostgreSQL database ("postgresql://..." or "postgres://...",
// a libpq connection URI) rather than an SQLite file.
bool isPostgresAddress(std::string_view database);

// Opens the catalogue at `database`: a PostgreSQL connection URI or an SQLite file path.
// Throws StoreError when it cannot be opened or holds no catalogue of the current format.
std::unique_ptr<CatalogueStore> openCatalogueStore(const std::string &database,
                                                   StoreLimits limits = {});

} // namespace service
