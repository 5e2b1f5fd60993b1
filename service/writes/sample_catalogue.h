#pragma once

#include "record.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace service {

// Every category the sample catalogue files records under: each "branch-category" text of
// the client's menus and each stand-alone category.
std::span<const std::string_view> sampleCategories();

// A believable catalogue of `count` records. The same count and seed always give the same
// records, on every platform. The first records take the categories in turn, so any count
// of at least sampleCategories().size() covers every category. Ids run from 100001 upwards;
// update times lie in the three years before 2024-06-30 and are unrelated to the ids.
// Hands the records to `take` one at a time, as they are made; the vector holds them all.
void sampleCatalogue(std::size_t count, std::uint64_t seed, const RecordSink &take);
std::vector<CatalogueRecord> sampleCatalogue(std::size_t count, std::uint64_t seed);

} // namespace service
