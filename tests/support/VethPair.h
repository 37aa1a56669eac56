#pragma once

#include "NetworkNamespace.h"
#include "ProbeProcess.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace taviro {

// A veth pair between two namespaces made for one test. Addresses and names exist only on the
// veth ends made here; fixed neighbours and no IPv6 keep the link silent but for the test's own
// traffic, so the kernel's counters move only by what the test sends.
namespace VethPair {

inline const QString SelfLink = QStringLiteral("tvA");
inline const QString PeerLink = QStringLiteral("tvB");
inline const QString SelfAddress = QStringLiteral("10.213.7.1");
inline const QString PeerAddress = QStringLiteral("10.213.7.2");
inline const QString SelfMac = QStringLiteral("02:00:00:d5:07:01");
inline const QString PeerMac = QStringLiteral("02:00:00:d5:07:02");
constexpr quint16 EchoPort = 47213;
// Ethernet, IPv4 and UDP headers around each datagram's payload, as the device counts them.
constexpr quint64 FrameOverhead = 14 + 20 + 8;

// "a b c" as the arguments {"a", "b", "c"}.
QStringList words(const QString& command);
// No IPv6 in the namespace: its address configuration would add traffic of its own.
bool isolate(const NetworkNamespace& space);
// Waits until the kernel says the link named `name` (see linkNamed) is up.
bool waitUntilUp(const NetworkNamespace& space, const QString& name);
// The pair with fixed addresses and neighbours (no ARP traffic) and the default route of `self`
// through the peer. The end in `self` is named `selfName`: bytes, since a name need not be UTF-8.
bool link(const NetworkNamespace& self, const NetworkNamespace& peer,
          const QByteArray& selfName = SelfLink.toLatin1());
// The kernel's received and sent bytes of the link named `name` in `space` (see linkNamed);
// nothing when ip does not show it.
std::optional<std::array<quint64, 2>> kernelCounters(const NetworkNamespace& space, const QString& name);
// Sends `count` UDP datagrams of `size` bytes through a probe (see InterfacesProbe.h) in the
// namespace of SelfLink to the echo at PeerAddress and EchoPort; true when all came back.
bool echo(ProbeProcess& probe, int size, int count);
// Received and sent bytes together.
inline quint64 total(const std::array<quint64, 2>& counters)
{
    return counters[0] + counters[1];
}
// The name by which waitUntilUp and kernelCounters find a link named `bytes`: the bytes read
// as UTF-8, invalid ones replaced.
inline QString linkNamed(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace VethPair

// Two namespaces made for one test and joined by a veth pair as VethPair::link makes it.
struct LinkedNamespaces
{
    NetworkNamespace self{QStringLiteral("a")};
    NetworkNamespace peer{QStringLiteral("b")};
    bool linked = self.isValid() && peer.isValid() && VethPair::isolate(self) && VethPair::isolate(peer) &&
                  VethPair::link(self, peer);
};

} // namespace taviro
