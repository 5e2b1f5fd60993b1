#include "import_file.h"

#include "command_line.h"
#include "record_rules.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace service {

namespace {

// A line that holds a record of the longest texts allowed, each character written as a JSON
// escape, has less than 64 KiB; a longer line is refused before it is parsed.
constexpr std::size_t maxLineBytes = 1024 * 1024;

bool isBlank(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Reads `in` line by line, hands each non-blank line to `read` and what it gives to `take`,
// and stops at the first line that `read` finds fault with; returns that fault, written
// "line N: reason", or empty. A line is read no further than the limit (and the carriage
// return a line may end with), so that the memory a file takes stays bounded by the limit
// however long its lines are.
template <typename Reader, typename Taker>
std::string readLines(std::istream &in, const Reader &read, const Taker &take)
{
    std::vector<char> buffer(maxLineBytes + 2);
    std::string line;
    std::size_t number = 0;
    const auto tooLong = [&number] {
        return "line " + std::to_string(number) + ": longer than " +
               std::to_string(maxLineBytes / 1024 / 1024) + " MiB";
    };
    for (;;) {
        in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad() || (in.fail() && got == 0))
            break;
        ++number;
        // Full without a line feed: the line goes on past the limit.
        if (in.fail() && !in.eof())
            return tooLong();
        // gcount counts the line feed taken, which getline does not store.
        line.assign(buffer.data(), in.eof() ? got : got - 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > maxLineBytes)
            return tooLong();
        if (isBlank(line))
            continue;
        std::string fault;
        auto item = read(line, fault);
        if (!fault.empty())
            return "line " + std::to_string(number) + ": " + fault;
        take(item);
        if (in.eof())
            break;
    }
    if (in.bad())
        return "line " + std::to_string(number + 1) + ": cannot be read";
    return {};
}

CatalogueRecord readRecord(const std::string &line, std::string &fault)
{
    CatalogueRecord record;
    nlohmann::json object;
    // The parser keeps the last of a repeated member silently; the callback sees every key of
    // the line's object (depth 1) as it comes, so a repeated one is caught and named.
    std::set<std::string> keys;
    std::string repeated;
    const auto noteKey = [&keys, &repeated](int depth, nlohmann::json::parse_event_t event,
                                            nlohmann::json &parsed) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key && parsed.is_string() &&
            !keys.insert(parsed.get<std::string>()).second && repeated.empty())
            repeated = parsed.get<std::string>();
        return true;
    };
    try {
        object = nlohmann::json::parse(line, noteKey);
    } catch (const nlohmann::json::parse_error &error) {
        fault = "not JSON (" + std::string(error.what()) + ")";
        return record;
    }
    if (!object.is_object()) {
        fault = "not a JSON object";
        return record;
    }
    if (!repeated.empty()) {
        fault = "member \"" + repeated + "\" is given more than once";
        return record;
    }
    struct Member
    {
        std::string_view name;
        std::string CatalogueRecord::*field;
        bool required;
    };
    static constexpr std::array<Member, 5> members = {{
        {"category", &CatalogueRecord::category, true},
        {"title", &CatalogueRecord::title, true},
        {"remark", &CatalogueRecord::remark, false},
        {"updateTime", &CatalogueRecord::updateTime, true},
        {"downloadField", &CatalogueRecord::downloadField, false},
    }};
    for (const auto &[key, value] : object.items()) {
        const Member *member = nullptr;
        for (const Member &candidate : members) {
            if (candidate.name == key)
                member = &candidate;
        }
        if (!member) {
            fault = "unknown member \"" + key + "\"";
            return record;
        }
        if (!value.is_string()) {
            fault = "\"" + key + "\" is not a string";
            return record;
        }
        record.*(member->field) = value.get<std::string>();
    }
    for (const Member &member : members) {
        if (member.required && !object.contains(member.name)) {
            fault = "\"" + std::string(member.name) + "\" is missing";
            return record;
        }
    }
    // The catalogue gives the id; any valid one shows whether the rest can be stored.
    CatalogueRecord probe = record;
    probe.id = minRecordId;
    fault = recordFault(probe);
    return record;
}

std::int64_t readId(const std::string &line, std::string &fault)
{
    std::string_view text(line);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    const auto id = integerIn(text, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max());
    if (!id)
        fault = "not a record id";
    return id.value_or(0);
}

} // namespace

void readRecordLines(std::istream &in, const RecordSink &take)
{
    const std::string fault = readLines(in, readRecord, take);
    if (!fault.empty())
        throw std::runtime_error(fault);
}

LinesRead<std::int64_t> readIdLines(std::istream &in)
{
    LinesRead<std::int64_t> result;
    result.error =
        readLines(in, readId, [&result](std::int64_t id) { result.items.push_back(id); });
    if (!result.ok())
        result.items.clear();
    return result;
}

} // namespace service
