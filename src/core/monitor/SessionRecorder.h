#pragma once

#include "storage/SessionRow.h"

#include <QObject>
#include <QTime>

#include <optional>

namespace taviro {

class Clock;
class ConnectionLayer;
class MonitorHooks;
class SessionMirror;
class SettingsStore;
class UsageFigures;
class UsageLog;
class UsageTotals;
struct MonitorState;

enum class MirrorMode
{
    SessionStart = 1,
    Update = 2,
    SessionClosed = 3
};

// Turns the connection the monitor sees into rows of the usage log: adds the segment's row when
// it starts, rewrites it every second, completes it with its log-off time, splits a session into
// a further row (midnight, a user logging in), keeps the session figures, and mirrors the running
// segment into the settings for crash recovery.
//
// A segment's row is always reached by its key, the date and time its segment started.
class SessionRecorder : public QObject
{
    Q_OBJECT

public:
    SessionRecorder(MonitorState& state, const Clock& clock, ConnectionLayer& connection, UsageLog& log,
                    const SettingsStore& settings, SessionMirror& mirror, UsageFigures& figures,
                    UsageTotals& totals, MonitorHooks& hooks, QObject* parent = nullptr);

    void StartSessionRecord();
    // `logOff` is set at the segment's end and stored in its row.
    void UpdateCurrentSession(const std::optional<QTime>& logOff = std::nullopt);
    // The last update of the running segment, with now as its log-off time.
    void completeSegmentNow();
    void UpdateSessionRecord(double hours, const std::optional<QTime>& logOff, double megabytes);
    // Ends the running segment now and starts the next one. `keepUserOffsets` is true at midnight;
    // false when a user has just logged in, whose figures then start from nothing.
    void SplitSession(bool keepUserOffsets);
    void ResetSessionDisplay();
    void MirrorSession(MirrorMode mode, double hours = 0, double megabytes = 0);
    // Makes the running segment's row the marked one of the log (the running row).
    void MarkCurrentSessionRow();
    // The segment has ended: no row is running any more.
    void clearRunningRow();

    // The user stored in the running row at each update. A login at the start of a session
    // sets it, so the whole session is charged to that user.
    QString runningRowUser() const { return m_runningRowUser; }
    void setRunningRowUser(const QString& user) { m_runningRowUser = user; }

    // The key of the segment that SessionStart names; nothing when no segment runs.
    std::optional<SessionKey> currentSegmentKey() const;

signals:
    // The running segment's row was added or rewritten; `row` is what is stored.
    void runningRowChanged(const taviro::SessionRow& row);
    // Rows were added or replaced: a history shown from the log must be read again.
    void historyChanged();
    // MonitorState::RunningRow now names the running segment's row, or none once it has ended.
    void runningRowMarked();

private:
    MonitorState& m_state;
    const Clock& m_clock;
    ConnectionLayer& m_connection;
    UsageLog& m_log;
    const SettingsStore& m_settings;
    SessionMirror& m_mirror;
    UsageFigures& m_figures;
    UsageTotals& m_totals;
    MonitorHooks& m_hooks;
    SessionRow m_runningRow;
    QString m_runningRowUser;
};

} // namespace taviro
