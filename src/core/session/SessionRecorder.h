#pragma once

#include "session/ResumableSegment.h"
#include "session/RunningSession.h"
#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QObject>
#include <QTime>

#include <array>
#include <optional>

namespace taviro {

class Clock;
class ConnectionLayer;
class MonitorHooks;
class SessionMirror;
class SettingsStore;
class Supervision;
class TotalsRefresh;
class UsageFigures;
class UsageLog;

enum class MirrorMode
{
    SessionStart = 1,
    Update = 2,
    SessionClosed = 3
};

// Turns the connection the monitor sees into rows of the usage log: adds the segment's row when
// it starts, keeps its figures of every second in memory and in the crash mirror and rewrites it
// in the log once a minute (at once when anything but its figures changes), completes it with its log-off
// time, splits a session into a further row (midnight, a user logging in), keeps the session figures, and
// mirrors the running segment into the settings for crash recovery.
//
// A segment's row is always reached by its key, the date and time its segment started.
class SessionRecorder : public QObject
{
    Q_OBJECT

public:
    SessionRecorder(const Clock& clock, ConnectionLayer& connection, UsageLog& log,
                    const SettingsStore& settings, SessionMirror& mirror, UsageFigures& figures,
                    TotalsRefresh& totals, const Supervision& supervision, MonitorHooks& hooks,
                    QObject* parent = nullptr);

    const RunningSession& session() const { return m_session; }
    bool isRecording() const { return m_session.start.isValid(); }

    // A segment begins now, dated `start`, on the connection's entry and account, its data counted
    // from the counters given.
    void beginSegment(const QDateTime& start, const QString& entryName, const QString& account,
                      const std::array<quint64, 2>& bytesAtStart);
    // Whole seconds the running segment has lasted, on the monotonic clock.
    qint64 segmentSeconds() const;

    // The segment a crash interrupted, offered at start-up; the first tick takes it up (online) or
    // drops it.
    void setResumable(const std::optional<ResumableSegment>& segment);
    // The connection is not up at the first tick: the interrupted segment ended for good.
    void dropResumable();
    // Goes on with the interrupted segment when the connection is the one it was recorded on and
    // never dropped since (the same incarnation of its link, counters that only grew); its row and
    // figures go on from where they were.
    // False, changing nothing, otherwise.
    bool resumeInterrupted(const QString& entryName, const std::array<quint64, 2>& counters);
    // The running segment's connection is known under another entry name and account from now on;
    // its row takes the account's name.
    void renameSession(const QString& entryName, const QString& account);
    // Offline: nothing is carried into the next session.
    void clearCarriedUsage() { m_session.carried = {}; }

    void startSessionRecord();
    // `logOff` is set at the segment's end and stored in its row.
    void updateCurrentSession(const std::optional<QTime>& logOff = std::nullopt);
    // The last update of the running segment, with now as its log-off time.
    void completeSegmentNow();
    void updateSessionRecord(double hours, const std::optional<QTime>& logOff, double megabytes);
    // Ends the running segment now and starts the next one. `keepUserOffsets` is true at midnight;
    // false when a user has just logged in, whose figures then start from nothing.
    void splitSession(bool keepUserOffsets);
    void resetSessionDisplay();
    void mirrorSession(MirrorMode mode, double hours = 0, double megabytes = 0);
    // Makes the running segment's row the marked one of the log (the running row).
    void markCurrentSessionRow();
    // The segment has ended: no row is running any more.
    void clearRunningRow();

    // The user stored in the running row at each update. A login at the start of a session
    // sets it, so the whole session is charged to that user.
    QString runningRowUser() const { return m_runningRowUser; }
    void setRunningRowUser(const QString& user) { m_runningRowUser = user; }

    // The running segment's row once it is marked; nothing when none runs.
    std::optional<SessionKey> runningRow() const { return m_session.row; }

    // The key of the segment that started at session().start; nothing when no segment runs.
    std::optional<SessionKey> currentSegmentKey() const;

    // Rows the log has not accepted yet (a full disk, a locked file): kept here and in the mirror,
    // and written at the next update that the log accepts.
    const QList<SessionRow>& unwrittenRows() const { return m_unwritten; }
    // Writes the rows kept so far, oldest first; true when none is left.
    bool writeUnwrittenRows();
    // Writes the running row's figures of this second to the log now instead of at its next
    // minute (before the log is closed, or read by someone who needs them there).
    void writeRunningRow();

    // How long the running row's figures may wait in memory before they are written to the log:
    // what a power cut can cost (a killed program loses nothing, the mirror has them).
    static constexpr qint64 RunningRowWriteIntervalMs = 60'000;
    // When a segment's mirror goes to the disk, before its row's first figures do.
    static constexpr qint64 MirrorSyncAfterMs = 30'000;

signals:
    // The running segment's row was added or changed; `row` is what it holds now (in the log at
    // the latest a minute later).
    void runningRowChanged(const taviro::SessionRow& row);
    // Rows were added or replaced: a history shown from the log must be read again.
    void historyChanged();
    // runningRow() now names the running segment's row, or none once it has ended.
    void runningRowMarked();
    // The log stopped accepting rows; sent once until it accepts them again.
    void logWriteFailed(const QString& reason);
    // The log accepts rows again and every row kept meanwhile is in it.
    void logWriteRecovered();

private:
    // Whether the interrupted segment can go on on the connection now up.
    bool goesOn(const ResumableSegment& segment, const QString& entryName,
                const std::array<quint64, 2>& counters);
    // Adds the new segment's row at the first free second from its start; true when it is in
    // the log, false when the log refused it and it is kept for later.
    bool addRowAtAFreeKey(SessionRow& row);
    // The running segment's start plus its length, on the wall clock.
    QTime segmentEnd() const;
    // Writes the row (adding it when it is not stored yet), or keeps it for later when the log
    // does not accept it. True when it is in the log.
    bool writeRow(const SessionRow& row, bool isNew);
    void keepUnwritten(const SessionRow& row, const QString& reason);

    const Clock& m_clock;
    ConnectionLayer& m_connection;
    UsageLog& m_log;
    const SettingsStore& m_settings;
    SessionMirror& m_mirror;
    UsageFigures& m_figures;
    TotalsRefresh& m_totals;
    const Supervision& m_supervision;
    MonitorHooks& m_hooks;
    RunningSession m_session;
    SessionRow m_runningRow;
    QString m_runningRowUser;
    std::array<quint64, 2> m_lastCounters{};
    std::optional<ResumableSegment> m_resumable;
    // The running row as the log last accepted it, and when (on the monotonic clock).
    SessionRow m_storedRunningRow;
    qint64 m_runningRowWrittenMs = 0;
    QList<SessionRow> m_unwritten;
    bool m_writeFailing = false;
    // The segment's mirror was put on the disk (or its row holds figures there).
    bool m_mirrorSynced = false;
};

} // namespace taviro
