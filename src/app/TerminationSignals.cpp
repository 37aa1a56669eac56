/*
 * Turns POSIX signals into Qt signals. The handler writes the signal's number as one byte into a
 * socket pair. A QSocketNotifier on the other end wakes the event loop, and readPending turns each
 * byte into handOverRequested for SIGUSR1 or terminationRequested for the rest.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace taviro {

namespace {

constexpr std::array HandledSignals{SIGTERM, SIGINT, SIGHUP, SIGUSR1};
// The write end for the handler. While it is -1, the handler writes nothing.
volatile std::sig_atomic_t g_writeSocket = -1;

extern "C" void forwardSignal(int signalNumber)
{
    // write may change errno; it is restored so the interrupted code sees its own.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    if (g_writeSocket >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(g_writeSocket, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    // Non-blocking, so a handler facing a full socket drops the byte instead of hanging. On
    // failure, no handler is installed and isInstalled is false.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_sockets.data()) != 0) {
        m_sockets = {-1, -1};
        return;
    }
    g_writeSocket = m_sockets[0];
    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : HandledSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
}

// The default handlers come back before the write socket is cleared and closed.
TerminationSignals::~TerminationSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : HandledSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
    g_writeSocket = -1;
    for (const int socket : m_sockets) {
        if (socket >= 0) {
            ::close(socket);
        }
    }
}

void TerminationSignals::readPending()
{
    unsigned char byte = 0;
    // Reads until no byte is left, so several signals in one wake-up each emit once.
    while (::read(m_sockets[1], &byte, 1) == 1) {
        if (byte == SIGUSR1) {
            emit handOverRequested();
        } else {
            emit terminationRequested(byte);
        }
    }
}

} // namespace taviro
