/*
 * Sorts program arguments into option values, switches and positionals, and parses bounded
 * integers. Reading goes left to right and stops at the first error, so the result then holds just
 * what came before it; callers check `error` first.
 */
#include "command_line.h"

#include <algorithm>
#include <charconv>

namespace service {

CommandLine readCommandLine(std::span<const std::string_view> arguments,
                            std::span<const std::string_view> names, std::size_t maxPositional,
                            std::span<const std::string_view> switches)
{
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            continue;
        }
        // A single dash does not make an option: "-x" is positional while there is room, and an
        // error after that.
        if (!argument.starts_with("--") && line.positional.size() < maxPositional) {
            line.positional.emplace_back(argument);
            continue;
        }
        if (!argument.starts_with("--")) {
            line.error = "unexpected argument: " + std::string(argument);
            return line;
        }
        std::string_view name = argument.substr(2);
        std::optional<std::string_view> value;
        if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // A switch written with "=", as in "--name=1", skips this branch and is unknown unless
        // `names` lists it too.
        if (!value && std::find(switches.begin(), switches.end(), name) != switches.end()) {
            line.switches.emplace(name);
            continue;
        }
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            line.error = "unknown option: --" + std::string(name);
            return line;
        }
        if (!value) {
            if (i + 1 >= arguments.size()) {
                line.error = "--" + std::string(name) + " needs a value";
                return line;
            }
            // Takes the next argument whatever it looks like, so in "--name --help" the value is
            // "--help" and help stays unset. "--name=" counts as an empty value and does not reach
            // here.
            value = arguments[++i];
        }
        line.values.insert_or_assign(std::string(name), std::string(*value));
    }
    return line;
}

std::optional<std::int64_t> integerIn(std::string_view text, std::int64_t minimum,
                                      std::int64_t maximum)
{
    std::int64_t value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the parse to end at the text's end refuses "12a"; from_chars itself refuses a
    // leading space or "+", and reports overflow through `status`.
    if (text.empty() || status != std::errc() || end != text.data() + text.size() ||
        value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace service
