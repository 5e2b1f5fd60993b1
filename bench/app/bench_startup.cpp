// Start-up to a window on screen, whole process, for the client beside a baseline: a bare main
// window that creates two web views before it shows. Runs under an X server (Xvfb will do).
//
//   bench_startup [QELVO STARTUP_BASELINE] [RUNS]
//   bench_startup --accessibility [RUNS]   (under tests/accessibility/atspi-session.sh)
//
// Each run starts the program and watches the X server for its top-level window to be mapped;
// at that moment the program's peak resident memory is read from /proc. The client is pointed
// at a service that accepts connections and never answers, so its first page is still on its
// way when the window appears. Each window is then closed as a window manager would, and the
// time until the process has exited is measured too. A close that never arrives (the program
// destroyed and remade its window after mapping it, which users see as a flicker) shows as an
// exit time of -1. Runs alternate between the two programs;
// medians are printed.
#include "comparedprograms.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds WaitLimit{30'000};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct XcbDeleter
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};

// The X side: top-level maps, and the properties needed to tell whose window was mapped.
class Display
{
public:
    bool open()
    {
        m_connection.reset(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(m_connection.get()))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection.get(), m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = atom("_NET_WM_PID");
        m_protocolsAtom = atom("WM_PROTOCOLS");
        m_deleteAtom = atom("WM_DELETE_WINDOW");
        xcb_flush(m_connection.get());
        return true;
    }

    // Waits for a top-level window of `pid` to be mapped; returns it, or nothing on time-out.
    std::optional<xcb_window_t> waitForMap(pid_t pid, Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            pollfd fd{xcb_get_file_descriptor(m_connection.get()), POLLIN, 0};
            ::poll(&fd, 1, 10);
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection.get())) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event,
                                                                                       &std::free);
                if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                    continue;
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (map->event == m_root && windowPid(map->window) == pid)
                    return map->window;
            }
        }
        return std::nullopt;
    }

    // Asks the window to close, as a window manager's close button does.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocolsAtom;
        message.data.data32[0] = m_deleteAtom;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection.get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection.get());
    }

private:
    xcb_atom_t atom(const char *name)
    {
        const auto cookie =
            xcb_intern_atom(m_connection.get(), 0, static_cast<uint16_t>(std::strlen(name)), name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection.get(), cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    pid_t windowPid(xcb_window_t window)
    {
        const auto cookie =
            xcb_get_property(m_connection.get(), 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection.get(), cookie, nullptr), &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return -1;
        return static_cast<pid_t>(*static_cast<uint32_t *>(xcb_get_property_value(reply.get())));
    }

    std::unique_ptr<xcb_connection_t, XcbDeleter> m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    xcb_atom_t m_protocolsAtom = XCB_ATOM_NONE;
    xcb_atom_t m_deleteAtom = XCB_ATOM_NONE;
};

// A service that takes connections into its queue and never answers.
class SilentService
{
public:
    SilentService() { m_socket = comparedprograms::listenOnLoopback(m_port); }
    ~SilentService() { ::close(m_socket); }
    SilentService(const SilentService &) = delete;
    SilentService &operator=(const SilentService &) = delete;

    std::string url(const std::string &path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    bool listening() const { return m_port != 0; }

private:
    int m_socket = -1;
    int m_port = 0;
};

long peakResidentKiB(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "r"), &std::fclose);
    if (!file)
        return -1;
    char line[256];
    while (std::fgets(line, sizeof line, file.get())) {
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            return std::strtol(line + 6, nullptr, 10);
    }
    return -1;
}

// Waits for `pid` to exit; false when it has not within the deadline.
bool waitForExit(pid_t pid, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return true;
        ::usleep(1000);
    }
    return false;
}

struct Run
{
    double mappedMs = 0;
    long peakKiB = 0;
    double exitAfterCloseMs = -1; // -1: still running 10 s after the close
};

std::optional<Run> runOnce(Display &display, const std::vector<std::string> &command)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = comparedprograms::start(command);
    if (pid < 0)
        return std::nullopt;
    const std::optional<xcb_window_t> window = display.waitForMap(pid, start + WaitLimit);
    Run run;
    run.mappedMs = msSince(start);
    run.peakKiB = peakResidentKiB(pid);
    if (!window) {
        std::fprintf(stderr, "%s: no window within %lld ms\n", command.front().c_str(),
                     static_cast<long long>(WaitLimit.count()));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return std::nullopt;
    }
    const Clock::time_point closing = Clock::now();
    display.close(*window);
    if (waitForExit(pid, closing + std::chrono::seconds(10))) {
        run.exitAfterCloseMs = msSince(closing);
    } else {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    // --accessibility [RUNS]: the client as a screen reader's desktop runs it (toolkit and web
    // engine on the accessibility bus) against the same client with accessibility off. Needs
    // that bus: run it under tests/accessibility/atspi-session.sh.
    const bool accessibility = argc > 1 && std::strcmp(argv[1], "--accessibility") == 0;
    if (accessibility) {
        --argc;
        ++argv;
    }

    Display display;
    if (!display.open()) {
        std::fprintf(stderr, "bench_startup needs an X display (try: xvfb-run -a %s)\n", argv[0]);
        return 1;
    }
    SilentService service;
    if (!service.listening()) {
        std::fprintf(stderr, "cannot listen on loopback\n");
        return 1;
    }
    const comparedprograms::Commands commands = comparedprograms::commands(
        argc, argv, 7, [&service](const std::string &path) { return service.url(path); });
    std::vector<std::string> clientCommand = commands.client;
    std::vector<std::string> baselineCommand = commands.baseline;
    const int runs = commands.runs;
    if (accessibility) {
        // env execs the program in its own process, so the window's pid is still the one spawned.
        clientCommand = {"/usr/bin/env", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
        baselineCommand = {"/usr/bin/env", "-u", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"};
        clientCommand.insert(clientCommand.end(), commands.client.begin(), commands.client.end());
        baselineCommand.insert(baselineCommand.end(), commands.client.begin(),
                               commands.client.end());
    }

    std::vector<double> clientMs, baselineMs, clientKiB, baselineKiB, ratios, exits, baselineExits;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so that neither always finds the caches warmer.
        std::optional<Run> c, b;
        if (i % 2 == 0) {
            c = runOnce(display, clientCommand);
            b = runOnce(display, baselineCommand);
        } else {
            b = runOnce(display, baselineCommand);
            c = runOnce(display, clientCommand);
        }
        if (!c || !b)
            return 1;
        clientMs.push_back(c->mappedMs);
        baselineMs.push_back(b->mappedMs);
        clientKiB.push_back(static_cast<double>(c->peakKiB));
        baselineKiB.push_back(static_cast<double>(b->peakKiB));
        ratios.push_back(c->mappedMs / b->mappedMs);
        exits.push_back(c->exitAfterCloseMs);
        baselineExits.push_back(b->exitAfterCloseMs);
        std::printf("run %d: client %.0f ms, %ld KiB, exit %.0f ms after close; baseline %.0f ms, "
                    "%ld KiB, exit %.0f ms\n",
                    i + 1, c->mappedMs, c->peakKiB, c->exitAfterCloseMs, b->mappedMs, b->peakKiB,
                    b->exitAfterCloseMs);
    }
    std::printf("\nstart-up to a mapped window, median of %d paired runs:\n", runs);
    using comparedprograms::median;
    std::printf("  client   %.0f ms, peak %.0f KiB\n", median(clientMs), median(clientKiB));
    std::printf("  baseline %.0f ms, peak %.0f KiB\n", median(baselineMs), median(baselineKiB));
    if (accessibility)
        std::printf("  (client: accessibility on; baseline: the same client with it off)\n");
    std::printf("  time ratio %.2f (median of per-pair ratios; target <= %s)\n", median(ratios),
                accessibility ? "1.1" : "0.6");
    std::printf("  memory ratio %.2f (target <= 1)\n", median(clientKiB) / median(baselineKiB));
    const bool allExited = std::find(exits.begin(), exits.end(), -1.0) == exits.end();
    std::printf("  client's exit after closing during a load: median %.0f ms, worst %s (target "
                "< 1000 ms); baseline's exit: median %.0f ms\n",
                comparedprograms::median(exits),
                allExited ? (std::to_string(
                                 static_cast<int>(*std::max_element(exits.begin(), exits.end()))) +
                             " ms")
                                .c_str()
                          : "not within 10 s",
                comparedprograms::median(baselineExits));
    return 0;
}
