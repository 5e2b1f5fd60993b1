#pragma once

#include "record.h"
#include "sqlite.h"

#include <cstdint>
#include <optional>

namespace service {

// Records on their way into a catalogue, kept in a temporary file (SQLite's own, in TMPDIR,
// removed when the spool goes) rather than in memory, so that a writer of any number of
// records takes the same memory. Read back in the order they were added or, once sorted,
// in serving order.
class RecordSpool final : public RecordPasses
{
public:
    RecordSpool();

    // `rank`: the record's servingRank, for sortForServing.
    void add(const CatalogueRecord &record, std::optional<std::int64_t> rank = std::nullopt);
    std::int64_t size() const { return m_size; }

    // Puts the records in serving order (every one added with its rank), after which forEach
    // reads them in that order. Throws std::runtime_error when an id is used
    // twice.
    void sortForServing();

    void forEach(const RecordSink &visit) const override;

private:
    sqlite::Database m_db;
    sqlite::Statement m_insert;
    std::int64_t m_size = 0;
    const char *m_order = "rowid";
};

} // namespace service
