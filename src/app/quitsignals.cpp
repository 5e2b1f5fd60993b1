/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal by way of a pipe. The handler may run between
 * any two instructions, so it only writes the signal's number; the event loop later reads it and
 * emits quitRequested() in ordinary code.
 */
#include "app/quitsignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

constexpr std::array<int, 3> quitSignals = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read by the loop; -1 while no QuitSignals exists.
int signalPipe[2] = {-1, -1};

extern "C" void writeSignalNumber(int signalNumber)
{
    // write() may change errno, which the interrupted code could be about to check.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // Nonblocking: a full pipe already holds a request to quit.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("cannot watch for SIGTERM, SIGINT and SIGHUP: %s", std::strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignals);
    struct sigaction action = {};
    action.sa_handler = writeSignalNumber;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : quitSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    // The default actions return before the pipe closes, so that no handler writes to a closed
    // descriptor.
    for (const int signalNumber : quitSignals)
        std::signal(signalNumber, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void QuitSignals::readSignals()
{
    unsigned char byte = 0;
    // Empties the pipe; being nonblocking, read() then fails instead of waiting.
    while (::read(signalPipe[0], &byte, 1) == 1)
        Q_EMIT quitRequested(byte);
}

} // namespace app
