#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace service {

// One catalogue entry as stored. Texts are UTF-8.
struct CatalogueRecord
{
    std::int64_t id = 0;
    std::string category;
    std::string title;
    std::string remark;
    // Display text "YYYY-MM-DD HH:MM:SS"; its text order is its time order.
    std::string updateTime;
    // "label/*/address/**/" repeated.
    std::string downloadField;

    friend bool operator==(const CatalogueRecord &, const CatalogueRecord &) = default;
};

// Takes records one at a time, as they are made or read, so that no one holds them all.
using RecordSink = std::function<void(const CatalogueRecord &)>;

// Records that a writer reads in one or more passes, the same records in the same order each
// time, from wherever they are kept (a catalogue of any size is written with little memory).
class RecordPasses
{
public:
    virtual ~RecordPasses() = default;
    // Calls `visit` for every record, in order; throws what reading the records throws.
    virtual void forEach(const RecordSink &visit) const = 0;
};

// What an existing catalogue holds besides its records: the format it is written in and the
// lowest id an import may give (above every id it ever gave).
struct CatalogueHeader
{
    int format = 0;
    std::int64_t nextId = 1;
};

// What adding records to a catalogue did.
struct AddedRecords
{
    // The id of the first record added; the others follow in order.
    std::int64_t firstId = 0;
    std::int64_t count = 0;
    // Records left out because they equal, in every field but the id, a record already in the
    // catalogue or one before them among those added.
    std::int64_t skipped = 0;
};

} // namespace service
