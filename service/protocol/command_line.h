#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// Options of the form "--name value" or "--name=value", switches of the form "--name", and
// "--help".
struct CommandLine
{
    std::map<std::string, std::string, std::less<>> values;
    // The switches given.
    std::set<std::string, std::less<>> switches;
    // Arguments that are not options, in order.
    std::vector<std::string> positional;
    bool help = false;
    // Why the arguments could not be read; empty when they could.
    std::string error;
};

// `arguments` excludes the program name; `names` lists the options that take a value
// (without the leading "--"), `switches` those that take none; up to `maxPositional` other
// arguments are accepted. A later repetition of an option replaces the earlier value.
CommandLine readCommandLine(std::span<const std::string_view> arguments,
                            std::span<const std::string_view> names, std::size_t maxPositional = 0,
                            std::span<const std::string_view> switches = {});

// A decimal integer in [minimum, maximum], nothing else.
std::optional<std::int64_t> integerIn(std::string_view text, std::int64_t minimum,
                                      std::int64_t maximum);

} // namespace service
