#pragma once

#include <cstdint>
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

} // namespace service
