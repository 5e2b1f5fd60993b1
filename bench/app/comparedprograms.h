#pragma once

// What the whole-program benchmarks share: which two programs they compare (the client and
// the bare window with two web views), how each is started, and the medians they print.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <unistd.h>

extern char **environ;

namespace comparedprograms {

struct Commands
{
    std::vector<std::string> client;
    std::vector<std::string> baseline;
    int runs = 0;
};

// From the benchmark's arguments, [CLIENT BASELINE] [RUNS], the commands that start both
// programs on the panels and the catalogue at `url(path)`.
inline Commands commands(int argc, char *argv[], int defaultRuns,
                         const std::function<std::string(const std::string &)> &url)
{
    const std::string client = argc > 2 ? argv[1] : QELVO_CLIENT_PATH;
    const std::string baseline = argc > 2 ? argv[2] : QELVO_STARTUP_BASELINE_PATH;
    const int runs = argc > 3 ? std::atoi(argv[3]) : argc == 2 ? std::atoi(argv[1]) : defaultRuns;
    // Both programs run web views as root here, which needs Chromium's sandbox off.
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    const std::string ad = url("/gg/mini/domain1123.asp");
    const std::string board = url("/");
    return {{client, "--base-url", url("/qelvo/"), "--ad-url", ad, "--board-url", board},
            {baseline, ad, board},
            runs};
}

// Starts `command`; its process id, or -1 (said on stderr) when it cannot start.
inline pid_t start(const std::vector<std::string> &command)
{
    std::vector<char *> argv;
    for (const std::string &argument : command)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return -1;
    }
    return pid;
}

// A socket listening on a free loopback port, or -1; `port` is that port, 0 when none.
inline int listenOnLoopback(int &port)
{
    port = 0;
    const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listening, 64) != 0)
        return listening;
    socklen_t length = sizeof address;
    ::getsockname(listening, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
    return listening;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace comparedprograms
