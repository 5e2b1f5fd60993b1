/*
 * Decides whether a catalogue record is acceptable and computes its place in the serving order.
 * recordFault gives the first reason against a record, drawing on updateSeconds for the time and
 * readDownloadLinks for the links, and checkRecord turns that reason into an exception.
 * NumberedRecords::forEach assigns ids to records from another source and checks each one it
 * passes on. servingRank uses the same time parsing, but accepts a time that cannot be read.
 */
#include "record_rules.h"

#include "text.h"

#include <stdexcept>

namespace service {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Counts years from March, so a leap day falls at the end of its year and the month formula
    // needs no leap case. January and February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = year / 400;
    // The division truncates, so this needs a year that is not negative; updateSeconds admits 1970
    // to 2099.
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the number of days in 400 years. For 1970-01-01 the year becomes 1969: era 4, year
    // of era 369, day of year 306, day of era 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

bool isLeapYear(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::optional<std::int64_t> digits(std::string_view text, std::size_t at, std::size_t count)
{
    std::int64_t value = 0;
    // Does not check bounds: the caller makes sure that `at + count` lies within the text.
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
    // The length check above guarantees that all these positions exist.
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
    // Must follow the month check, since the month indexes the table. February 2000 gives 28 + 1 =
    // 29.
    const std::int64_t lastDay = monthDays[*month - 1] + (*month == 2 && isLeapYear(*year) ? 1 : 0);
    if (*day > lastDay)
        return std::nullopt;
    // Takes the text as it stands, with no time zone: "1970-01-02 00:00:01" gives 86401.
    return daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

std::int64_t servingRank(std::string_view updateTime, std::int64_t id)
{
    // 32 bits of time (until 2106) above 31 bits of id, both reversed so that newer and
    // higher come first.
    constexpr std::int64_t timeLimit = (std::int64_t{1} << 32) - 1;
    // An unreadable time counts as 1970, which places the record after those with later times.
    const std::int64_t seconds = updateSeconds(updateTime).value_or(0);
    // One second newer lowers the rank by 2^31, more than the id part can add, so ids decide only
    // between equal times. The id must not exceed maxRecordId: a negative difference would
    // overwrite the time bits.
    return ((timeLimit - seconds) << 31) | (maxRecordId - id);
}

namespace {

// Neither mark contains the other, so searching for one cannot find it inside the other.
constexpr std::string_view linkTerminator = "/**/";
constexpr std::string_view linkSeparator = "/*/";

// The scheme of `address` (letters, then letters, digits, "+", "-" or "."), ended by ":";
// empty when there is none.
std::string_view schemeOf(std::string_view address)
{
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (address.empty() || !isLetter(address.front()))
        return {};
    for (std::size_t i = 1; i < address.size(); ++i) {
        const char c = address[i];
        if (c == ':')
            return address.substr(0, i);
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return {};
    }
    return {};
}

std::string lowered(std::string_view text)
{
    std::string lower(text);
    for (char &c : lower)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

// Why the address of link `number` cannot be followed, or empty.
std::string addressFault(std::string_view address, std::size_t number)
{
    const std::string link = "download link " + std::to_string(number);
    const std::string_view scheme = schemeOf(address);
    // One letter before a colon is a drive of a Windows path ("C:").
    if (scheme.size() < 2)
        return link + " has an address without a scheme (such as http:)";
    // The extra 1 is the colon, so "http:" alone is refused.
    if (address.size() == scheme.size() + 1)
        return link + " has nothing after its scheme";
    // Schemes ignore case, so "JavaScript:" has to match the list. The whole name is compared:
    // "database:" is not taken for "data:".
    const std::string name = lowered(scheme);
    for (const char *refused : {"javascript", "vbscript", "data", "file"}) {
        if (name == refused)
            return link + " is a " + name + ": address, which the client refuses to open";
    }
    return {};
}

} // namespace

// Reads the field entry by entry and stops at the first fault. An empty field gives no links and
// no fault.
DownloadLinks readDownloadLinks(std::string_view field)
{
    DownloadLinks read;
    std::size_t start = 0;
    while (start < field.size()) {
        // Counts from 1 for messages. It equals the entry's position because each earlier entry
        // was either stored or ended the loop.
        const std::size_t number = read.links.size() + 1;
        const std::size_t end = field.find(linkTerminator, start);
        if (end == std::string_view::npos) {
            read.fault = "the download field has text after its last \"/**/\"";
            break;
        }
        const std::string_view entry = field.substr(start, end - start);
        start = end + linkTerminator.size();
        const std::size_t separator = entry.find(linkSeparator);
        if (separator == std::string_view::npos) {
            read.fault = "download link " + std::to_string(number) + " has no \"/*/\"";
            break;
        }
        DownloadLink link{std::string(entry.substr(0, separator)),
                          std::string(entry.substr(separator + linkSeparator.size()))};
        if (link.label.empty()) {
            read.fault = "download link " + std::to_string(number) + " has no label";
            break;
        }
        // The split was at the first separator, so the label cannot hold one and a further one
        // shows up in the address.
        if (link.address.find(linkSeparator) != std::string::npos) {
            read.fault = "download link " + std::to_string(number) + " has a second \"/*/\"";
            break;
        }
        read.fault = addressFault(link.address, number);
        if (!read.fault.empty())
            break;
        read.links.push_back(std::move(link));
    }
    // All or nothing: links read before the faulty one are dropped, so a caller never gets a
    // partial list together with a fault.
    if (!read.fault.empty())
        read.links.clear();
    return read;
}

std::string recordFault(const CatalogueRecord &record)
{
    // Covers every text field before the more specific rules, so those work on valid UTF-8.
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
    // Limits are in bytes, not characters. The update time needs none because its format fixes it
    // at 19 bytes. The download field is measured before its links are parsed.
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
    if (std::string fault = readDownloadLinks(record.downloadField).fault; !fault.empty())
        return fault;
    // Checked last, so a fault in the texts is reported ahead of a bad id.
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
    // Counters are local, so each pass starts again and gives the same records the same ids.
    std::int64_t id = m_firstId;
    std::int64_t position = 0;
    auto nextSkipped = m_skipped.begin();
    m_records.forEach([&](const CatalogueRecord &record) {
        // The skipped positions count source records from 0 and must be ascending without repeats,
        // as the iterator moves on only at a match. With first id 10 and position 1 skipped,
        // sources 0, 1 and 2 give id 10, nothing and id 11. Counting stops after the last skip,
        // when `position` is no longer needed.
        if (nextSkipped != m_skipped.end() && *nextSkipped == position++) {
            ++nextSkipped;
            return;
        }
        CatalogueRecord numbered = record;
        numbered.id = id++;
        // Checks the copy after its id is set, because the id is part of the rules. A fault throws
        // before `visit` sees the record; skipped records are not checked.
        checkRecord(numbered);
        visit(numbered);
    });
}

} // namespace service
