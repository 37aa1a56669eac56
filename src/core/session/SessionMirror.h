#pragma once

#include "session/ResumableSegment.h"
#include "storage/settings/MirrorSettings.h"
#include "storage/usagelog/SessionRow.h"

#include <QDateTime>

#include <optional>

namespace taviro {

class SettingsStore;

// The running session kept for a restart, so that a session cut short by a crash can be entered
// at the next start. Its start is in the settings, on the disk before the segment's first second;
// "BackupDate" is the marker: not empty exactly while a session is being recorded. The figures of
// every second go to a small record that is rewritten in place without a sync: a killed program
// loses nothing of them, a power cut what the row of the log (on the disk once a minute) lacks.
// The record names its segment as well, so a segment is known from its first second even when the
// settings and the log refuse to store it (a full disk).
class SessionMirror
{
public:
    explicit SessionMirror(SettingsStore& settings);

    // The record's file and its blocks, taken while the disk has room; the recording program calls
    // it before its first session.
    bool prepare();
    // A segment starts: its key, account and user, with no usage yet. `origin` (its key aside)
    // is what a restart needs to go on with the segment.
    void markStarted(const QDateTime& sessionStart, const QString& account, const QString& user,
                     const ResumableSegment& origin = {});
    // The segment's figures as of `now`, and the counters they were taken from.
    void update(double hours, double megabytes, const QTime& now, const QString& user,
                const std::array<quint64, 2>& counters = {});
    // The running segment's connection goes on under another entry name and account.
    void rename(const QString& entryName, const QString& account);
    // Puts the figures of this second on the disk.
    void sync();
    // The segment ended normally (or the program exits): nothing to recover.
    void clear();

    bool isMarked() const;
    // The row the interrupted segment would have had; nothing when no segment was interrupted.
    // Throws when the mirrored start cannot be read back.
    std::optional<SessionRow> interruptedSession() const;
    // The last segment the record beside the settings names, with its figures and no account or
    // user, whatever the settings hold (they may have lost the marker); nothing without a record.
    std::optional<SessionRow> recordedSession() const;
    // How the interrupted segment could go on; nothing when no segment was interrupted or the
    // mirror does not say.
    std::optional<ResumableSegment> resumableSegment() const;
    // This run of the computer, as the kernel names it; empty where it cannot be read.
    static QString currentBootId();

private:
    static MirrorRecord::Figures figuresOf(const QDate& date, const QTime& timeLogOn, double hours,
                                           double megabytes, const QTime& timeLogOff, const QString& account,
                                           const QString& user, const std::array<quint64, 2>& counters);

    MirrorSettings m_settings;
    // The marked segment's start and user as last written, so that a second's update writes the
    // record alone.
    QDate m_date;
    QTime m_timeLogOn;
    QString m_account;
    QString m_user;
};

} // namespace taviro
