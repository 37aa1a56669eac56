/*
 * Implements the two helper modes that the namespace tests run inside a network namespace: a
 * line-driven probe around an InterfacesConnectionLayer, and a UDP echo server. The probe reads
 * commands from standard input and runs each against the layer, or against its own UDP socket for
 * echo. It writes one tab-separated answer line per command, flushed at once so the test reading
 * the pipe sees it. The layer runs on a MockClock whose MockClockDriver moves it while the layer
 * waits on the clock. Socket closes its descriptor when it goes out of scope in both modes.
 */
#include "InterfacesProbe.h"

#include "MockClock.h"
#include "MockClockDriver.h"
#include "net/InterfacesConnectionLayer.h"

#include <QTextStream>

#include <arpa/inet.h>
#include <cstdio>
#include <iostream>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace taviro {

namespace {

class Socket
{
public:
    Socket()
        : m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {}
    ~Socket()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

bool readable(int fd, int timeoutMs)
{
    pollfd waitFor{fd, POLLIN, 0};
    return ::poll(&waitFor, 1, timeoutMs) == 1 && (waitFor.revents & POLLIN);
}

// Sends `count` datagrams of `size` bytes one after another and waits up to 2 s for each reply. A
// failed send is skipped, and only a reply of exactly `size` bytes counts. For example, echo with
// SIZE 1000 and COUNT 5 sends five 1000-byte datagrams and prints 5 when all came back. Returns -1
// when the socket cannot be made or the address is not IPv4 dotted text.
int echoedDatagrams(const QString& address, quint16 port, int size, int count)
{
    Socket socket;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (socket.fd() < 0 || ::inet_pton(AF_INET, address.toLatin1().constData(), &peer.sin_addr) != 1) {
        return -1;
    }
    const QByteArray payload(size, 'x');
    QByteArray reply(65536, '\0');
    int echoed = 0;
    for (int i = 0; i < count; ++i) {
        if (::sendto(socket.fd(), payload.constData(), size_t(size), 0,
                     reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != size) {
            continue;
        }
        if (readable(socket.fd(), 2000) &&
            ::recv(socket.fd(), reply.data(), size_t(reply.size()), 0) == size) {
            ++echoed;
        }
    }
    return echoed;
}

} // namespace

int runInterfacesProbe(const QStringList& arguments)
{
    ConnectionOptions options;
    for (const QString& argument : arguments) {
        if (argument.startsWith(u"--dial-command=")) {
            // section from the first '=' to the end keeps any further '=' inside the command, so
            // --dial-command=a=b gives a=b.
            options.dialCommand = argument.section(u'=', 1);
        } else if (argument.startsWith(u"--hangup-command=")) {
            options.hangUpCommand = argument.section(u'=', 1);
        }
    }
    MockClock clock;
    MockClockDriver driver(clock);
    // Started before the layer is built, so any wait that the layer measures on the clock makes
    // the clock move.
    driver.start();
    InterfacesConnectionLayer layer(options, clock);

    QTextStream out(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromStdString(line).trimmed();
        const QString command = text.section(u' ', 0, 0);
        // Takes everything after the first space, so an entry name with spaces survives: "dial
        // Home ISP" gives "Home ISP".
        const QString rest = text.section(u' ', 1);
        if (command == u"tick") {
            const bool connected = layer.isConnected();
            const quint64 received = layer.getBytesTransferred(true);
            const quint64 sent = layer.getBytesTransferred(false);
            out << int(connected) << '\t' << layer.active().handle << '\t' << layer.active().entryName << '\t'
                << received << '\t' << sent << '\n';
        } else if (command == u"entries") {
            out << layer.listEntries().join(u'\t') << '\n';
        } else if (command == u"echo") {
            const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);
            out << echoedDatagrams(words.value(0), quint16(words.value(1).toUInt()), words.value(2).toInt(),
                                   words.value(3).toInt())
                << '\n';
        } else if (command == u"dial") {
            const DialResult result = layer.dialAccount(rest);
            out << int(result.ok) << '\t' << result.message << '\n';
        } else if (command == u"hangup") {
            const HangUpResult result = layer.hangUpActiveConnection();
            out << int(result.ok) << '\t' << result.message << '\n';
        } else {
            out << "unknown command\n";
        }
        out.flush();
    }
    return 0;
}

int runUdpEcho(quint16 port)
{
    Socket socket;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    if (socket.fd() < 0 ||
        ::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        std::perror("bind");
        return 1;
    }
    // Printed only after bind succeeded, so a starter that waits for this line knows the port is
    // listening.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    QByteArray datagram(65536, '\0');
    for (;;) {
        pollfd waitFor[2] = {{socket.fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (::poll(waitFor, 2, -1) < 0) {
            continue;
        }
        if (waitFor[1].revents) {
            char ignored[64];
            // Other input is read and thrown away; end of input or a read error ends the echo.
            if (::read(STDIN_FILENO, ignored, sizeof ignored) <= 0) {
                return 0;
            }
        }
        if (waitFor[0].revents & POLLIN) {
            sockaddr_in sender{};
            socklen_t senderSize = sizeof sender;
            const ssize_t size = ::recvfrom(socket.fd(), datagram.data(), size_t(datagram.size()), 0,
                                            reinterpret_cast<sockaddr*>(&sender), &senderSize);
            if (size >= 0) {
                ::sendto(socket.fd(), datagram.constData(), size_t(size), 0,
                         reinterpret_cast<const sockaddr*>(&sender), senderSize);
            }
        }
    }
}

} // namespace taviro
