// qelvo-catalogue-generate: writes the deterministic sample catalogue into a database file.

#include "catalogue_writes.h"
#include "command_line.h"
#include "sample_catalogue.h"
#include "text.h"

#include <array>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>
#include <vector>

namespace {

// Goes to stdout for --help and to stderr behind the message of a faulty command line. The ranges
// and defaults named here are written out again in main, in the calls of integerIn and in its
// error texts, so a change in one place needs the others.
constexpr std::string_view usage =
    "Usage: qelvo-catalogue-generate --database DB [--records N] [--seed S] [--replace]\n"
    "\n"
    "Writes the sample catalogue to DB. The same N and S always give the same catalogue.\n"
    "Every category of the client's menus gets records when N is at least 79. A catalogue\n"
    "already in DB is replaced only with --replace; a database that holds anything else is\n"
    "never written over.\n"
    "\n"
    "Options:\n"
    "  --database DB      SQLite file to write, or a PostgreSQL connection URI\n"
    "                     (postgresql://...; the password from PGPASSFILE or ~/.pgpass)\n"
    "  --records N        number of records, 1 to 10000000 (default 5000)\n"
    "  --seed S           seed of the generator, 0 to 2^63-1 (default 1)\n"
    "  --replace          write over the catalogue in DB, and every record in it\n"
    "  --help             show this text\n";

} // namespace

// Checks the whole command line before touching the database, then asks what the database holds,
// and writes last. Exit status 2 means a faulty command line, 1 a refusal or a failure at the
// database, 0 success or --help.
int main(int argc, char **argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    constexpr std::array<std::string_view, 3> names = {"database", "records", "seed"};
    constexpr std::array<std::string_view, 1> switches = {"replace"};
    const service::CommandLine line = service::readCommandLine(arguments, names, 0, switches);
    if (line.help) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    // An option left out yields its default as text, so defaults pass through the same integerIn
    // check as given values.
    auto value = [&line](std::string_view name, std::string_view fallback) {
        const auto found = line.values.find(name);
        return found == line.values.end() ? std::string(fallback) : found->second;
    };
    const std::string database = value("database", "");
    const auto records = service::integerIn(value("records", "5000"), 1, 10'000'000);
    const auto seed =
        service::integerIn(value("seed", "1"), 0, std::numeric_limits<std::int64_t>::max());
    // The first fault found wins and later checks are skipped: --records 0 without --database
    // reports only the missing database.
    std::string error = line.error;
    if (error.empty() && database.empty())
        error = "--database is required";
    if (error.empty() && !records)
        error = "--records must be 1 to 10000000";
    if (error.empty() && !seed)
        error = "--seed must be 0 to 9223372036854775807";
    if (!error.empty()) {
        std::fprintf(stderr, "qelvo-catalogue-generate: %s\n\n%s",
                     service::readableText(error).c_str(), usage.data());
        return 2;
    }

    try {
        // Imported records are in no file from which they could be made again.
        const std::string held = service::catalogueToBeReplaced(database);
        // An empty answer means there is nothing to replace, so a new database needs no --replace.
        // Otherwise the text says what would be lost, and the run ends before replaceCatalogue is
        // called.
        if (!held.empty() && !line.switches.contains("replace")) {
            std::fprintf(stderr,
                         "qelvo-catalogue-generate: %s holds %s; --replace to write over it\n",
                         service::readableText(database).c_str(), held.c_str());
            return 1;
        }
        // The generator hands its records to the sink it is given, so main holds no list of them.
        // Both optionals were checked above, and their lower bounds of 1 and 0 keep the casts to
        // unsigned types from changing a value.
        service::replaceCatalogue(database, [&records, &seed](const service::RecordSink &take) {
            service::sampleCatalogue(static_cast<std::size_t>(*records),
                                     static_cast<std::uint64_t>(*seed), take);
        });
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "qelvo-catalogue-generate: %s\n",
                     service::readableText(failure.what()).c_str());
        return 1;
    }
    // Reached only when replaceCatalogue returned without throwing; the number is the one asked
    // for, not one counted in the database.
    std::printf("qelvo-catalogue-generate: wrote %lld records to %s\n",
                static_cast<long long>(*records), database.c_str());
    return 0;
}
