#pragma once

#include "HeadlessProgram.h"
#include "NetworkNamespace.h"
#include "ProbeProcess.h"
#include "TempProfile.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/SessionRow.h"

#include <functional>
#include <memory>
#include <optional>

namespace taviro {

// A real `taviro --headless` on a profile of its own, run inside a network namespace, and the
// rows it leaves in its usage log. Each wait is for something the program does; its time limit
// is only a guard against a program that hangs.
class NamespacedRecorder
{
public:
    static constexpr int PatienceMs = 60'000;

    NamespacedRecorder(const QString& binary, const NetworkNamespace& space);

    HeadlessProgram& program() { return m_program; }
    SettingsStore& settings() { return m_settings; }
    // Counts received and sent bytes for `account` (only received ones by default).
    void countBothDirections(const QString& account);

    bool start() { return m_program.start(); }
    // The running segment as the program mirrors it, once `done` holds for it; nothing when the
    // program ended or hung first.
    std::optional<SessionRow> mirroredWhen(const std::function<bool(const SessionRow&)>& done);
    // Waits until no segment runs (the program went offline).
    bool waitUntilOffline();
    // Ends the program with SIGTERM and returns every row of its log, oldest first; nothing when
    // it did not end cleanly.
    std::optional<QList<SessionRow>> rowsAfterExit();

    // The bytes a row holds.
    static quint64 bytesOf(const SessionRow& row);

private:
    TempProfile m_folder;
    SettingsStore m_settings;
    HeadlessProgram m_program;
};

// This test executable run inside `space` as the interfaces probe, whose "echo" command sends
// traffic to the UDP echo of startEcho (see InterfacesProbe.h; the test's main dispatches).
std::unique_ptr<ProbeProcess> startProbe(const NetworkNamespace& space);
std::unique_ptr<ProbeProcess> startEcho(const NetworkNamespace& space, quint16 port);
// The probe's and the echo's main, when the arguments ask for either; nothing otherwise.
std::optional<int> runNamespaceHelper(const QStringList& arguments);

} // namespace taviro
