#include "record_rules.h"

#include "text.h"

#include <stdexcept>

namespace service {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = year / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::optional<std::int64_t> digits(std::string_view text, std::size_t at, std::size_t count)
{
    std::int64_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<std::int64_t> updateSeconds(std::string_view updateTime)
{
    // YYYY-MM-DD HH:MM:SS
    if (updateTime.size() != 19 || updateTime[4] != '-' || updateTime[7] != '-' ||
        updateTime[10] != ' ' || updateTime[13] != ':' || updateTime[16] != ':')
        return std::nullopt;
    const auto year = digits(updateTime, 0, 4);
    const auto month = digits(updateTime, 5, 2);
    const auto day = digits(updateTime, 8, 2);
    const auto hour = digits(updateTime, 11, 2);
    const auto minute = digits(updateTime, 14, 2);
    const auto second = digits(updateTime, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    static constexpr std::int64_t monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (*year < 1970 || *year > 2099 || *month < 1 || *month > 12 || *day < 1 || *hour > 23 ||
        *minute > 59 || *second > 59)
        return std::nullopt;
    const std::int64_t lastDay = monthDays[*month - 1] + (*month == 2 && isLeapYear(*year) ? 1 : 0);
    if (*day > lastDay)
        return std::nullopt;
    return daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

std::int64_t servingRank(std::string_view updateTime, std::int64_t id)
{
    // 32 bits of time (until 2106) above 31 bits of id, both reversed so that newer and
    // higher come first.
    constexpr std::int64_t timeLimit = (std::int64_t{1} << 32) - 1;
    const std::int64_t seconds = updateSeconds(updateTime).value_or(0);
    return ((timeLimit - seconds) << 31) | (maxRecordId - id);
}

std::string recordFault(const CatalogueRecord &record)
{
    for (const std::string *text : {&record.category, &record.title, &record.remark,
                                    &record.updateTime, &record.downloadField}) {
        if (text->find('\0') != std::string::npos)
            return "a text holds a NUL character";
        if (!isValidUtf8(*text))
            return "a text is not valid UTF-8";
    }
    const struct
    {
        const char *name;
        const std::string &text;
        std::size_t limit;
    } limited[] = {
        {"category", record.category, maxCategoryBytes},
        {"title", record.title, maxTitleBytes},
        {"remark", record.remark, maxRemarkBytes},
        {"download field", record.downloadField, maxDownloadFieldBytes},
    };
    for (const auto &[name, text, limit] : limited) {
        if (text.size() > limit) {
            return std::string("the ") + name + " is longer than " + std::to_string(limit) +
                   " bytes (" + std::to_string(text.size()) + ")";
        }
    }
    if (record.category.empty())
        return "the category is empty";
    if (record.title.empty())
        return "the title is empty";
    if (!updateSeconds(record.updateTime))
        return "the update time is not a date and time \"YYYY-MM-DD HH:MM:SS\" from 1970 to 2099";
    if (record.id < minRecordId || record.id > maxRecordId)
        return "the id is outside 1 to " + std::to_string(maxRecordId);
    return {};
}

void checkRecord(const CatalogueRecord &record)
{
    const std::string fault = recordFault(record);
    if (!fault.empty())
        throw std::runtime_error("record " + std::to_string(record.id) + ": " + fault);
}

void NumberedRecords::forEach(const RecordSink &visit) const
{
    std::int64_t id = m_firstId;
    m_records.forEach([&id, &visit](const CatalogueRecord &record) {
        CatalogueRecord numbered = record;
        numbered.id = id++;
        checkRecord(numbered);
        visit(numbered);
    });
}

} // namespace service
