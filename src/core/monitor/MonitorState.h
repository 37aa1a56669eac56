#pragma once

#include "storage/SessionRow.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace taviro {

// What the whole program knows about "now": whether a session is being recorded, since when, for
// which account and user. Lives as long as the program; only the GUI thread touches it. Any code
// that lets events run (dialogs, waits) must read it afresh afterwards, since a tick may have run.
struct MonitorState
{
    static inline const QString World = QStringLiteral("World");

    bool Online = false;
    // Start of the current session segment; invalid when no session runs.
    QDateTime SessionStart;
    // The connection's entry name without apostrophes: the ISPName of its rows and its settings section.
    QString CurrentAccount;
    // The entry name as the connection layer gives it (trimmed, apostrophes kept); used to hang up.
    QString CurrentEntryName;
    QString CurrentUser = World;
    // Byte counters (received, sent) read when the segment started.
    std::array<quint64, 2> BytesAtStart{};
    // [0] hours and [1] megabytes of earlier segments of this session; [2] hours and [3] megabytes
    // of this session that belong to users before the current one.
    std::array<double, 4> CarriedUsage{};
    // The running session's row in the log; empty when none runs.
    std::optional<SessionKey> RunningRow;
    bool UsersEnabled = false;
    bool SupervisorConfirmed = false;
    bool SupervisorOverride = false;
    QString DatabasePath;
    // Whatever identifies the active connection to its backend (a D-Bus path, an interface name).
    QString ConnectionHandle;
    // The connection's device, whose counters are read.
    QString ConnectionInterface;
    // Last counters read for the connection; returned once it is gone so a session's last update
    // keeps its data.
    std::array<quint64, 2> LastByteCounts{};
    // What the last dial returned (the activation's handle), empty when none.
    QString DialHandle;
    // The person refused to reverse a system date change: not asked again while the program runs.
    bool DateChangeDeclined = false;
};

} // namespace taviro
