#pragma once

#include "query.h"
#include "record.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace service {

// One page of a result, with the counts of the whole result.
struct ResultPage
{
    std::vector<CatalogueRecord> records;
    std::int64_t total = 0;
    // ceil(total / page size); 0 for an empty result.
    std::int64_t pageCount = 0;
};

// Read-only access to a catalogue database written by writeCatalogue. Safe to use from many
// threads at once: each search borrows a connection with its own prepared statements.
//
// The category list and the record counts are read once when the store opens: a catalogue
// written later is seen only by a new store (restart the service after regenerating).
//
// Matching: an empty text matches every record. Otherwise a record matches when the chosen
// field contains the text, ASCII letters compared without regard to case and every other
// character exactly. Results are ordered newest first (update time, then id, descending).
class CatalogueStore final
{
public:
    // Throws sqlite::Error when the file cannot be opened or is not a catalogue of the
    // current format.
    explicit CatalogueStore(const std::string &path);
    ~CatalogueStore();
    CatalogueStore(const CatalogueStore &) = delete;
    CatalogueStore &operator=(const CatalogueStore &) = delete;

    // `pageSize` >= 1. Throws sqlite::Error when the database fails while reading.
    ResultPage search(const SearchQuery &query, std::int64_t pageSize) const;

    std::int64_t recordCount() const { return m_recordCount; }

private:
    struct Category
    {
        std::int64_t id = 0;
        std::string text;
        std::string folded;
        std::int64_t count = 0;
    };
    struct Connection;
    class Lease;

    std::unique_ptr<Connection> openConnection() const;

    std::string m_path;
    std::vector<Category> m_categories;
    std::unordered_map<std::int64_t, std::string> m_categoryTexts;
    std::int64_t m_recordCount = 0;

    mutable std::mutex m_idleMutex;
    mutable std::vector<std::unique_ptr<Connection>> m_idle;
};

} // namespace service
