// qelvo-catalogue-import: adds records to a catalogue, or removes them, in one transaction
// per file, while services keep serving it.

#include "catalogue_writes.h"
#include "command_line.h"
#include "import_file.h"
#include "store_error.h"
#include "text.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Printed whole for --help, and by usageError through data() with %s, which relies on the
// terminating zero of the literal: a view of only part of a text would print too much there.
constexpr std::string_view usage =
    "Usage: qelvo-catalogue-import --database DB FILE\n"
    "       qelvo-catalogue-import --database DB --delete-ids FILE\n"
    "       qelvo-catalogue-import --database DB --upgrade\n"
    "\n"
    "Adds the records of FILE to the catalogue DB, or removes the records whose ids\n"
    "FILE lists. A file is one transaction: when a line is faulty, it is reported with\n"
    "its number and nothing of the file is stored. A record equal in every field to\n"
    "one already in the catalogue, or to one earlier in FILE, is skipped and counted,\n"
    "so a file imported again adds nothing twice. Running services show the change\n"
    "within a second.\n"
    "\n"
    "FILE for adding holds JSON Lines, one record a line:\n"
    "  {\"category\": \"电影-动作\", \"title\": \"...\", \"remark\": \"...\",\n"
    "   \"updateTime\": \"2024-07-01 08:00:00\", \"downloadField\": \"label/*/address/**/\"}\n"
    "remark and downloadField may be left out; the catalogue gives the ids.\n"
    "FILE for removing holds one record id a line.\n"
    "\n"
    "Options:\n"
    "  --database DB        SQLite catalogue file, or a PostgreSQL connection URI\n"
    "                       (postgresql://...; the password from PGPASSFILE or ~/.pgpass)\n"
    "  --delete-ids FILE    remove the records with the ids listed in FILE\n"
    "  --upgrade            rewrite a catalogue of an older format in the current one,\n"
    "                       keeping its records and their ids (once, after an upgrade\n"
    "                       of the programs, when the service says so)\n"
    "  --help               show this text\n";

// Returns the exit status so that main can report and leave in one statement. The 2 sets a wrong
// command line apart from the 1 of work that failed.
int usageError(const std::string &message)
{
    std::fprintf(stderr, "qelvo-catalogue-import: %s\n\n%s", service::readableText(message).c_str(),
                 usage.data());
    return 2;
}

// For failures to do with the input file, which it names in front of the message. It promises that
// nothing was stored, so it must not be called once a change has been committed.
int fail(const std::string &file, const std::string &message)
{
    std::fprintf(stderr, "qelvo-catalogue-import: %s: %s; nothing was stored\n",
                 service::readableText(file).c_str(), service::readableText(message).c_str());
    return 1;
}

// Equal formats in the result mean that the catalogue was current already; that counts as success,
// so a second run also ends with status 0. Only an exception gives 1.
int upgrade(const std::string &database)
{
    try {
        const service::UpgradedCatalogue done = service::upgradeCatalogue(database);
        if (done.formerFormat == done.format) {
            std::printf("qelvo-catalogue-import: %s is of format %d already\n", database.c_str(),
                        done.format);
        } else {
            std::printf(
                "qelvo-catalogue-import: rewrote %lld records from format %d in format %d\n",
                static_cast<long long>(done.records), done.formerFormat, done.format);
        }
    } catch (const std::exception &failure) {
        // The reason names the catalogue.
        std::fprintf(stderr, "qelvo-catalogue-import: %s; nothing was changed\n",
                     service::readableText(failure.what()).c_str());
        return 1;
    }
    return 0;
}

// "added 2 records, ids 101 to 102; skipped 1 equal to one stored before"
std::string addedSentence(const service::AddedRecords &added)
{
    // The last id is worked out, not returned: 3 records from id 40 give 40 + 3 - 1 = 42. This
    // holds only while the ids of one import are consecutive. With a count of 0 firstId is not
    // looked at.
    std::string sentence =
        added.count == 0
            ? std::string("added no records")
            : "added " + std::to_string(added.count) +
                  (added.count == 1 ? " record, id " + std::to_string(added.firstId)
                                    : " records, ids " + std::to_string(added.firstId) + " to " +
                                          std::to_string(added.firstId + added.count - 1));
    // Added on its own condition, so a file whose 5 records were all there before reads "added no
    // records; skipped 5 records equal to ...".
    if (added.skipped > 0)
        sentence += "; skipped " + std::to_string(added.skipped) +
                    (added.skipped == 1 ? " record" : " records") +
                    " equal to one already in the catalogue or earlier in the file";
    return sentence;
}

} // namespace

// Settles which of the three jobs is meant, upgrading, removing or adding, before anything is
// opened. Upgrading leaves early because it reads no file; the other two share the opening of the
// file and the handlers at the end.
int main(int argc, char **argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    constexpr std::array<std::string_view, 2> names = {"database", "delete-ids"};
    constexpr std::array<std::string_view, 1> switches = {"upgrade"};
    const service::CommandLine line = service::readCommandLine(arguments, names, 1, switches);
    if (line.help) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (!line.error.empty())
        return usageError(line.error);
    const auto database = line.values.find("database");
    const auto deleteIds = line.values.find("delete-ids");
    // An empty value is refused like a missing option, so no later call gets an empty database
    // name.
    if (database == line.values.end() || database->second.empty())
        return usageError("--database is required");
    // Must come before the check for exactly one file below, which would turn down --upgrade for
    // having none.
    if (line.switches.contains("upgrade")) {
        if (deleteIds != line.values.end() || !line.positional.empty())
            return usageError("--upgrade takes no FILE");
        return upgrade(database->second);
    }
    const bool removing = deleteIds != line.values.end();
    // The two sides are equal when both files are given or neither is, and both cases are errors.
    // Past this line exactly one is there, so front() is never called on an empty list.
    if (removing == !line.positional.empty())
        return usageError("give either one FILE of records or --delete-ids FILE");
    const std::string file = removing ? deleteIds->second : line.positional.front();

    // Opening a stream need not set errno on failure. Cleared first, a 0 afterwards means that no
    // reason is known, and no leftover from an earlier call is reported as the cause.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Copied at once, since building the message may itself change errno.
        const int reason = errno;
        return fail(file, reason == 0
                              ? std::string("cannot be opened")
                              : "cannot be opened: " +
                                    std::error_code(reason, std::generic_category()).message());
    }
    try {
        if (removing) {
            // The list is read to its end before removeRecords is called, so a faulty line leaves
            // the catalogue as it was.
            const auto read = service::readIdLines(in);
            if (!read.ok())
                return fail(file, read.error);
            // A list without ids is no error: it ends with status 0 and the catalogue is not
            // opened for it.
            if (read.items.empty()) {
                std::printf("qelvo-catalogue-import: %s lists no ids\n",
                            service::readableText(file).c_str());
                return 0;
            }
            // Fewer removed than listed is reported but not treated as a failure: "removed 2 of 3
            // listed records" still ends with status 0.
            const std::int64_t removed = service::removeRecords(database->second, read.items);
            std::printf("qelvo-catalogue-import: removed %lld of %zu listed records\n",
                        static_cast<long long>(removed), read.items.size());
        } else {
            // The lines are read and checked to the end before the catalogue is touched.
            const service::AddedRecords added =
                service::addRecords(database->second, [&in](const service::RecordSink &take) {
                    // Passes each record on through the sink as addRecords asks for them. No
                    // result is looked at here, so a faulty line can stop the import only by an
                    // exception, which has to pass through addRecords to the handlers below.
                    service::readRecordLines(in, take);
                });
            // Both counts must be 0 for the file to hold no records; with only skipped ones
            // addedSentence does the reporting.
            if (added.count == 0 && added.skipped == 0) {
                std::printf("qelvo-catalogue-import: %s holds no records\n",
                            service::readableText(file).c_str());
                return 0;
            }
            std::printf("qelvo-catalogue-import: %s\n", addedSentence(added).c_str());
        }
    } catch (const service::StoreError &failure) {
        // The catalogue's failure, which names the catalogue.
        std::fprintf(stderr, "qelvo-catalogue-import: %s; nothing was stored\n",
                     service::readableText(failure.what()).c_str());
        return 1;
    } catch (const std::exception &failure) {
        // Whatever is not a StoreError is put down to the input file and reported under its name.
        return fail(file, failure.what());
    }
    return 0;
}
