// qelvo-catalogue-service: serves a catalogue database over HTTP until SIGINT or SIGTERM.

#include "catalogue_server.h"
#include "command_line.h"
#include "store_choice.h"
#include "text.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::string_view usage =
    "Usage: qelvo-catalogue-service --database DB [options]\n"
    "\n"
    "Serves the catalogue in DB (written by qelvo-catalogue-generate) at\n"
    "http://HOST:PORT/qelvo/admin_upload.php, with demo pages at / and\n"
    "/gg/mini/domain1123.asp. Logs one line per request to stderr; stops on\n"
    "SIGINT or SIGTERM; ignores SIGHUP.\n"
    "\n"
    "Options:\n"
    "  --host HOST        address to listen on (default 127.0.0.1)\n"
    "  --port PORT        port to listen on, 0 for any free port (default 8790)\n"
    "  --database DB      SQLite catalogue file, or a PostgreSQL connection URI\n"
    "                     (postgresql://...; the password from PGPASSFILE or\n"
    "                     ~/.pgpass) (required)\n"
    "  --page-size N      records per page, 1 to 1000 (default 20)\n"
    "  --query-time-limit MS\n"
    "                     time a search may take in the database, and wait for\n"
    "                     a worker, in milliseconds, 10 to 600000 (default 2000)\n"
    "  --max-client-connections N\n"
    "                     open connections one client address may hold, 1 to\n"
    "                     1000000 (default 64)\n"
    "  --max-age N        seconds clients may show a page without asking again,\n"
    "                     0 to 31536000 (default 60; 0: ask every time)\n"
    "  --remembered-records N\n"
    "                     records of answered pages kept to answer them again\n"
    "                     while the catalogue is unchanged, 0 to 10000000\n"
    "                     (default 8192; 0: read every page from the database)\n"
    "  --check            check the catalogue in DB and exit: status 0 when it\n"
    "                     is whole, 1 when it is damaged or cannot be read\n"
    "  --help             show this text\n"
    "\n"
    "An SQLite catalogue is checked at every start (SQLite's quick_check, which\n"
    "reads the whole file once): a damaged one is refused with the reason. A read\n"
    "that meets damage while serving is answered 503 and logged with the file and\n"
    "the reason. PostgreSQL checks its own pages as it reads them.\n";

// One write per line, so that lines of concurrent requests never interleave.
void writeLine(std::string_view text)
{
    std::string line(text);
    line.push_back('\n');
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t result = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (result <= 0)
            return;
        written += static_cast<std::size_t>(result);
    }
}

// Every open connection takes a file descriptor: take as many as the hard limit allows.
void raiseOpenFileLimit()
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

int fail(const std::string &message)
{
    writeLine("qelvo-catalogue-service: " + service::readableText(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Blocked in every thread started from here on; one thread takes them with sigwait, so
    // the stop runs as ordinary code rather than inside a signal handler. SIGHUP is taken the
    // same way and ignored: the log is stderr, which whoever started the service owns, so
    // there is no file to reopen, and a hang-up must not end the service.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);
    raiseOpenFileLimit();
#if defined(__GLIBC__)
    // Pages of 64 KiB and more get memory of their own from the system, which goes back to it
    // when the page is written. glibc would otherwise raise this threshold after the first
    // large page is freed and keep the memory of all later ones in its heaps, so that a burst
    // of slow readers left the service large for good.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif

    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    constexpr std::array<std::string_view, 8> names = {"host",
                                                       "port",
                                                       "database",
                                                       "page-size",
                                                       "max-client-connections",
                                                       "query-time-limit",
                                                       "max-age",
                                                       "remembered-records"};
    constexpr std::array<std::string_view, 1> switches = {"check"};
    const service::CommandLine line = service::readCommandLine(arguments, names, 0, switches);
    if (line.help) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "qelvo-catalogue-service: %s\n\n%s",
                     service::readableText(line.error).c_str(), usage.data());
        return 2;
    }

    auto value = [&line](std::string_view name, std::string_view fallback) {
        const auto found = line.values.find(name);
        return found == line.values.end() ? std::string(fallback) : found->second;
    };
    const std::string host = value("host", "127.0.0.1");
    const std::string database = value("database", "");
    const auto port = service::integerIn(value("port", "8790"), 0, 65535);
    const auto pageSize = service::integerIn(value("page-size", "20"), 1, 1000);
    const auto perClient = service::integerIn(value("max-client-connections", "64"), 1, 1'000'000);
    const auto timeLimit = service::integerIn(value("query-time-limit", "2000"), 10, 600'000);
    const auto maxAge = service::integerIn(value("max-age", "60"), 0, 31'536'000);
    const auto remembered = service::integerIn(value("remembered-records", "8192"), 0, 10'000'000);
    if (database.empty() || !port || !pageSize || !perClient || !timeLimit || !maxAge ||
        !remembered) {
        std::fprintf(stderr, "qelvo-catalogue-service: %s\n\n%s",
                     database.empty() ? "--database is required"
                     : !port          ? "--port must be 0 to 65535"
                     : !pageSize      ? "--page-size must be 1 to 1000"
                     : !perClient     ? "--max-client-connections must be 1 to 1000000"
                     : !timeLimit     ? "--query-time-limit must be 10 to 600000"
                     : !maxAge        ? "--max-age must be 0 to 31536000"
                                      : "--remembered-records must be 0 to 10000000",
                     usage.data());
        return 2;
    }

    try {
        service::StoreLimits storeLimits;
        storeLimits.queryTimeLimit = std::chrono::milliseconds(*timeLimit);
        storeLimits.rememberedPageRecords = static_cast<std::size_t>(*remembered);
        const std::unique_ptr<service::CatalogueStore> opened =
            service::openCatalogueStore(database, storeLimits);
        const service::CatalogueStore &store = *opened;
        if (line.switches.contains("check")) {
            writeLine("qelvo-catalogue-service: " + database + " is a whole catalogue of " +
                      std::to_string(store.recordCount()) + " records");
            return 0;
        }
        service::ServerSettings settings;
        settings.pageSize = *pageSize;
        settings.limits.maxConnectionsPerClient = static_cast<std::size_t>(*perClient);
        settings.queueTimeLimit = storeLimits.queryTimeLimit;
        settings.maxAge = *maxAge;
        settings.log = writeLine;
        service::CatalogueServer server(store, settings);

        const service::Bound bound = server.bind(host, static_cast<int>(*port));
        if (bound.port < 0)
            return fail("cannot listen on " + host + " port " + std::to_string(*port) + ": " +
                        bound.failure);
        writeLine("qelvo-catalogue-service: serving " + std::to_string(store.recordCount()) +
                  " records from " + database + " at http://" + host + ":" +
                  std::to_string(bound.port) + "/qelvo/admin_upload.php (page size " +
                  std::to_string(*pageSize) + ")");

        std::thread stopper([&server, &stopSignals] {
            int signalNumber = 0;
            while (sigwait(&stopSignals, &signalNumber) == 0 && signalNumber == SIGHUP)
                writeLine("qelvo-catalogue-service: SIGHUP ignored (the log is stderr; nothing to "
                          "reopen)");
            server.stop();
        });
        const bool served = server.serve();
        // Wakes the stopper when serving ended without a signal; harmless after one.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
        if (!served)
            return fail("serving failed");
        writeLine("qelvo-catalogue-service: stopped");
        return 0;
    } catch (const service::StoreError &error) {
        return fail(error.what());
    }
}
