// Holds many connections that send a request head one line a second and never finish it,
// opening a new one whenever the service closes one, and (optionally) times ordinary requests
// made meanwhile. Prints one RESULT line for run.sh.
//
// Usage: slow_clients PORT CONNECTIONS SECONDS [PROBES]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int connectTo(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(socket);
        return -1;
    }
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    return socket;
}

struct Trickler
{
    int socket = -1;
    int linesSent = 0;
    Clock::time_point nextLine;
};

// Sends the next line of a head that never ends; false when the service has closed the
// connection (or refused it).
bool sendLine(Trickler &trickler)
{
    char scratch[512];
    // Anything the service sent (a 408, a 503) means it is done with this connection.
    const ssize_t got = ::recv(trickler.socket, scratch, sizeof(scratch), MSG_DONTWAIT);
    if (got >= 0)
        return false;
    const std::string line = trickler.linesSent == 0
                                 ? std::string("GET /qelvo/admin_upload.php?page=1 HTTP/1.1\r\n")
                                 : "X-Slow-" + std::to_string(trickler.linesSent) + ": 1\r\n";
    if (::send(trickler.socket, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT) !=
        static_cast<ssize_t>(line.size()))
        return false;
    ++trickler.linesSent;
    return true;
}

// One ordinary request on a fresh connection; milliseconds until the whole answer is in, or a
// negative value when there was no 200 answer.
double probe(int port)
{
    const Clock::time_point start = Clock::now();
    const int socket = connectTo(port);
    if (socket < 0)
        return -1;
    timeval limit{30, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    const std::string request = "GET /qelvo/admin_upload.php?page=1 HTTP/1.1\r\nHost: bench\r\n"
                                "Connection: close\r\n\r\n";
    ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[16384];
    while (true) {
        const ssize_t got = ::recv(socket, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(socket);
    if (answer.rfind("HTTP/1.1 200 ", 0) != 0 || answer.find("?TtbBa?") == std::string::npos)
        return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: slow_clients PORT CONNECTIONS SECONDS [PROBES]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    const int seconds = std::atoi(argv[3]);
    const int probes = argc > 4 ? std::atoi(argv[4]) : 0;

    std::vector<Trickler> tricklers(static_cast<std::size_t>(count));
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::seconds(seconds);
    // Spread the lines over each second, as independent clients would send them.
    for (std::size_t i = 0; i < tricklers.size(); ++i)
        tricklers[i].nextLine =
            Clock::now() + std::chrono::microseconds(1'000'000 * i / tricklers.size());

    std::atomic<bool> warm = false;
    std::vector<double> times;
    int failed = 0;
    std::thread prober([&] {
        while (!warm)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < probes; ++i) {
            const double ms = probe(port);
            if (ms < 0)
                ++failed;
            else
                times.push_back(ms);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });

    long reopened = 0;
    long refused = 0;
    std::size_t open = 0;
    while (Clock::now() < end) {
        const Clock::time_point now = Clock::now();
        open = 0;
        for (Trickler &trickler : tricklers) {
            if (trickler.socket >= 0 && now >= trickler.nextLine) {
                if (sendLine(trickler)) {
                    trickler.nextLine += std::chrono::seconds(1);
                } else {
                    ::close(trickler.socket);
                    trickler.socket = -1;
                    ++reopened;
                }
            }
            if (trickler.socket < 0) {
                trickler.socket = connectTo(port);
                trickler.linesSent = 0;
                trickler.nextLine = now;
                if (trickler.socket < 0)
                    ++refused;
            }
            if (trickler.socket >= 0)
                ++open;
        }
        // Every connection has sent its first lines: the service holds them all.
        if (!warm && now > start + std::chrono::seconds(2))
            warm = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    warm = true;
    prober.join();
    for (Trickler &trickler : tricklers) {
        if (trickler.socket >= 0)
            ::close(trickler.socket);
    }

    std::sort(times.begin(), times.end());
    const auto at = [&times](double share) {
        return times.empty() ? 0.0
                             : times[std::min(times.size() - 1,
                                              static_cast<std::size_t>(share * times.size()))];
    };
    std::printf("RESULT slow-clients %d held (%zu open at the end, %ld reopened after the "
                "service closed them, %ld connects failed)",
                count, open, reopened, refused);
    if (probes > 0) {
        std::printf("; ordinary requests: %zu of %d answered, p50 %.2f ms, p99 %.2f ms, slowest "
                    "%.2f ms",
                    times.size(), probes, at(0.5), at(0.99), times.empty() ? 0.0 : times.back());
    }
    std::printf("\n");
    return failed == 0 ? 0 : 1;
}
