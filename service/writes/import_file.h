#pragma once

#include "record.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace service {

// What reading a file of ids gave: everything in it, or the first fault, written
// "line N: reason" (lines counted from 1). Never part of both.
template <typename Item> struct LinesRead
{
    std::vector<Item> items;
    std::string error;

    bool ok() const { return error.empty(); }
};

// JSON Lines of new records: one object a line with the string members "category",
// "title" and "updateTime" ("YYYY-MM-DD HH:MM:SS") and optionally "remark" and
// "downloadField" (empty when absent). Other members, a member given twice, other value
// types, texts that could not be stored (too long ones included: see record_rules.h) and lines
// that are not one JSON object are faults. Blank lines are skipped.
// Hands each record to `take` as its line is read, with its id left 0 (the catalogue gives
// the ids); at the first fault, throws std::runtime_error "line N: reason" (lines counted
// from 1).
void readRecordLines(std::istream &in, const RecordSink &take);

// One record id a line, in decimal; blank lines are skipped.
LinesRead<std::int64_t> readIdLines(std::istream &in);

} // namespace service
