#pragma once

#include <QStringList>

namespace taviro {

// The two ends of the interfaces backend's namespace tests, run inside a namespace by a test
// executable that calls itself through "ip netns exec".

// Drives an InterfacesConnectionLayer with one command per line on standard input, answering
// each with one line:
//   tick                          -> connected TAB handle TAB entry TAB received TAB sent
//   entries                       -> the entry names, TAB-separated
//   echo ADDRESS PORT SIZE COUNT  -> how many of COUNT UDP datagrams of SIZE bytes came back
//   dial NAME / hangup            -> ok TAB message
// Arguments: --dial-command=TEXT, --hangup-command=TEXT.
int runInterfacesProbe(const QStringList& arguments);

// Sends every UDP datagram arriving at `port` back to its sender; says "ready" once listening and
// ends when standard input closes.
int runUdpEcho(quint16 port);

} // namespace taviro
