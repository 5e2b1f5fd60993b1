// Idle memory of the whole process tree, for the client beside a baseline: a bare main window
// with two web views (startup_baseline). Runs under an X server (Xvfb will do).
//
//   bench_idlememory [QELVO STARTUP_BASELINE] [RUNS]
//
// Both programs load the same two panel pages, from one site, served here with a catalogue
// page for the client. Eight seconds after start-up, when both panels have loaded and the
// program is idle, the proportional set sizes (PSS, so that pages shared between the
// processes count once) of the program and every process under it (the web engine's) are
// summed. Runs alternate between the two programs; medians are printed, with the ratio
// client / baseline (target <= 0.85).
#include "comparedprograms.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto IdleAfter = 8s;

constexpr std::string_view PanelPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>panel</title></head>"
    "<body><h1>Qelvo</h1><p>A panel page of the catalogue's site.</p></body></html>";

// Answers every request on loopback at once and closes: the panel page, or an empty
// catalogue page for the catalogue script.
class PageService
{
public:
    PageService()
    {
        m_socket = comparedprograms::listenOnLoopback(m_port);
        if (m_port == 0)
            return;
        m_thread = std::thread([this] { serve(); });
    }
    ~PageService()
    {
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }
    PageService(const PageService &) = delete;
    PageService &operator=(const PageService &) = delete;

    std::string url(const std::string &path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    bool listening() const { return m_port != 0; }

private:
    void serve()
    {
        while (!m_stopping) {
            pollfd fd{m_socket, POLLIN, 0};
            if (::poll(&fd, 1, 100) <= 0)
                continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            answer(client);
            ::close(client);
        }
    }

    static void answer(int client)
    {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            pollfd fd{client, POLLIN, 0};
            if (::poll(&fd, 1, 2000) <= 0)
                return;
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got <= 0)
                return;
            head.append(buffer, static_cast<std::size_t>(got));
        }
        const bool catalogue = head.find("admin_upload.php") != std::string::npos;
        const std::string_view body = catalogue ? std::string_view("?TtbBa?0?0") : PanelPage;
        std::string out = "HTTP/1.1 200 OK\r\nContent-Type: ";
        out += catalogue ? "text/plain" : "text/html";
        out += "; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n";
        out += body;
        std::size_t sent = 0;
        while (sent < out.size()) {
            const ssize_t wrote = ::write(client, out.data() + sent, out.size() - sent);
            if (wrote <= 0)
                return;
            sent += static_cast<std::size_t>(wrote);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// Every process's parent, from /proc.
std::multimap<pid_t, pid_t> childrenByParent()
{
    std::multimap<pid_t, pid_t> children;
    struct CloseDirectory
    {
        void operator()(DIR *directory) const { ::closedir(directory); }
    };
    const std::unique_ptr<DIR, CloseDirectory> proc(::opendir("/proc"));
    if (!proc)
        return children;
    while (const dirent *entry = ::readdir(proc.get())) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        const std::string path = "/proc/" + std::to_string(pid) + "/stat";
        std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "r"),
                                                           &std::fclose);
        if (!file)
            continue;
        char line[1024];
        if (!std::fgets(line, sizeof line, file.get()))
            continue;
        // "pid (comm) state ppid ...": the name may hold spaces and parentheses.
        const char *afterName = std::strrchr(line, ')');
        char state = 0;
        int parent = 0;
        if (afterName && std::sscanf(afterName + 1, " %c %d", &state, &parent) == 2)
            children.emplace(static_cast<pid_t>(parent), pid);
    }
    return children;
}

long pssKiB(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/smaps_rollup";
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "r"), &std::fclose);
    if (!file)
        return 0;
    char line[256];
    while (std::fgets(line, sizeof line, file.get())) {
        if (std::strncmp(line, "Pss:", 4) == 0)
            return std::strtol(line + 4, nullptr, 10);
    }
    return 0;
}

struct Tree
{
    long pssKiB = 0;
    int processes = 0;
};

Tree measureTree(pid_t root)
{
    const std::multimap<pid_t, pid_t> children = childrenByParent();
    Tree tree;
    std::vector<pid_t> pending{root};
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        tree.pssKiB += pssKiB(pid);
        ++tree.processes;
        const auto [first, last] = children.equal_range(pid);
        for (auto child = first; child != last; ++child)
            pending.push_back(child->second);
    }
    return tree;
}

bool waitForExit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return true;
        ::usleep(10'000);
    }
    return false;
}

// Starts `command`, measures its tree once it is idle, and ends it; a negative PSS on failure.
Tree runOnce(const std::vector<std::string> &command)
{
    const pid_t pid = comparedprograms::start(command);
    if (pid < 0)
        return {-1, 0};
    std::this_thread::sleep_for(IdleAfter);
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
        std::fprintf(stderr, "%s ended before it was measured\n", command.front().c_str());
        return {-1, 0};
    }
    const Tree tree = measureTree(pid);
    ::kill(pid, SIGTERM);
    if (!waitForExit(pid, 10s)) {
        ::kill(pid, SIGKILL);
        waitForExit(pid, 10s);
    }
    // The web engine's helpers leave with their browser process; give them the moment.
    std::this_thread::sleep_for(500ms);
    return tree;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_idlememory needs an X display (try: xvfb-run -a %s)\n",
                     argv[0]);
        return 1;
    }
    PageService service;
    if (!service.listening()) {
        std::fprintf(stderr, "cannot listen on loopback\n");
        return 1;
    }
    const comparedprograms::Commands commands = comparedprograms::commands(
        argc, argv, 3, [&service](const std::string &path) { return service.url(path); });
    const std::vector<std::string> &clientCommand = commands.client;
    const std::vector<std::string> &baselineCommand = commands.baseline;
    const int runs = commands.runs;

    std::vector<double> clientKiB, baselineKiB;
    for (int i = 0; i < runs; ++i) {
        Tree c, b;
        if (i % 2 == 0) {
            c = runOnce(clientCommand);
            b = runOnce(baselineCommand);
        } else {
            b = runOnce(baselineCommand);
            c = runOnce(clientCommand);
        }
        if (c.pssKiB < 0 || b.pssKiB < 0)
            return 1;
        clientKiB.push_back(double(c.pssKiB));
        baselineKiB.push_back(double(b.pssKiB));
        std::printf("run %d: client %ld KiB PSS in %d processes; baseline %ld KiB in %d\n", i + 1,
                    c.pssKiB, c.processes, b.pssKiB, b.processes);
    }
    const double ratio =
        comparedprograms::median(clientKiB) / comparedprograms::median(baselineKiB);
    std::printf("\nidle PSS of the process tree %lld s after start-up, median of %d runs:\n",
                static_cast<long long>(IdleAfter.count()), runs);
    std::printf("  client   %.0f KiB\n  baseline %.0f KiB\n", comparedprograms::median(clientKiB),
                comparedprograms::median(baselineKiB));
    std::printf("  ratio %.2f (target <= 0.85)\n", ratio);
    return 0;
}
