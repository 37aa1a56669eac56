#pragma once

#include "storage/settings/MirrorSettings.h"
#include "storage/usagelog/SessionRow.h"

#include <QDateTime>

#include <optional>

namespace taviro {

class SettingsStore;

// The running session's figures kept in the settings once a second, so that a session cut short
// by a crash can be entered at the next start. "BackupDate" is the marker: not empty exactly while
// a session is being recorded.
class SessionMirror
{
public:
    explicit SessionMirror(SettingsStore& settings);

    // A segment starts: its key, account and user, with no usage yet.
    void markStarted(const QDateTime& sessionStart, const QString& account, const QString& user);
    // The segment's figures as of `now`.
    void update(double hours, double megabytes, const QTime& now, const QString& user);
    // The segment ended normally (or the program exits): nothing to recover.
    void clear();

    bool isMarked() const;
    // The row the interrupted segment would have had; nothing when no segment was interrupted.
    // Throws when the mirrored start cannot be read back.
    std::optional<SessionRow> interruptedSession() const;

private:
    MirrorSettings m_settings;
};

} // namespace taviro
