#pragma once

#include <QString>

#include <array>

namespace taviro {

// The connection the layer last saw up. Only the connection layer writes it; the rest of the
// program reads it through ConnectionLayer::active().
struct ActiveConnection
{
    // Whatever identifies the connection to its backend (a D-Bus path, an interface name); empty
    // while no connection is up.
    QString handle;
    // The connection's device, whose counters are read.
    QString interfaceName;
    // The entry name as the system gives it (trimmed, apostrophes kept); kept after the connection
    // is gone, so a hang-up still knows what to end.
    QString entryName;
    // The entry name without apostrophes: the account of its rows and its settings section.
    QString account;
    // Last counters read (received, sent); returned once the connection is gone so a session's
    // last update keeps its data.
    std::array<quint64, 2> lastByteCounts{};
    // False while the connection's byte counters cannot be read: its data is then unknown, not 0.
    bool countersKnown = true;
    // The entry name this same connection had before it was known under entryName: "auto" moved
    // to NetworkManager, which names the link after its profile. Empty otherwise; cleared when
    // the connection ends.
    QString renamedFrom;
    // What the last dial returned (the activation's handle), empty when none.
    QString dialHandle;

    bool isUp() const { return !handle.isEmpty(); }
};

} // namespace taviro
