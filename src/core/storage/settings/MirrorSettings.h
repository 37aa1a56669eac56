#pragma once

#include "storage/settings/MirrorRecord.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <memory>
#include <optional>

namespace taviro {

class SettingsStore;

// Typed access to the mirror of the running session in section "Options" ("BackupDate" to
// "BackupUser"). Dates and times are stored in ISO form, so they read back under any locale.
// The figures of each second (time, data, log-off time, counters) go to the MirrorRecord beside
// the settings instead; they are read from it while it names the marked segment. The record also
// names its segment and says whether it runs: a segment it holds as running is the marked one,
// whatever the settings could store, unless they name a later one.
class MirrorSettings
{
public:
    explicit MirrorSettings(SettingsStore& store);
    ~MirrorSettings();
    MirrorSettings(const MirrorSettings&) = delete;
    MirrorSettings& operator=(const MirrorSettings&) = delete;

    // "BackupDate": not empty exactly while a session is being recorded.
    bool isMarked() const;
    std::optional<QDate> date() const;
    void setDate(const QDate& date);
    void clearDate();
    std::optional<QTime> timeLogOn() const;
    void setTimeLogOn(const QTime& time);
    std::optional<QTime> timeLogOff() const;
    void setTimeLogOff(const QTime& time);
    double hours() const;
    void setHours(double hours);
    double megabytes() const;
    void setMegabytes(double megabytes);
    QString account() const;
    void setAccount(const QString& account);
    QString user() const;
    void setUser(const QString& user);

    // What a restart needs to go on with a segment whose connection stayed up: "BackupEntryName",
    // the counters (received, sent) at the segment's start ("BackupBytesAtStart") and at its last
    // update ("BackupCounters"), its start on the monotonic clock ("BackupStartMonotonic") and the
    // run of the computer that clock belongs to ("BackupBootId"), and the incarnation of the link
    // it ran on ("BackupLinkInstance").
    QString entryName() const;
    void setEntryName(const QString& entryName);
    std::optional<std::array<quint64, 2>> bytesAtStart() const;
    void setBytesAtStart(const std::array<quint64, 2>& counters);
    std::optional<std::array<quint64, 2>> counters() const;
    void setCounters(const std::array<quint64, 2>& counters);
    std::optional<qint64> startMonotonicMs() const;
    void setStartMonotonicMs(qint64 milliseconds);
    QString bootId() const;
    void setBootId(const QString& bootId);
    QString linkInstance() const;
    void setLinkInstance(const QString& linkInstance);

    // The record's file and blocks, taken before a session needs them.
    bool prepareRecord();
    // The running segment's figures of this second, into the record; `figures` names the segment
    // by its start. False when the record could not be written.
    bool setFigures(const MirrorRecord::Figures& figures);
    // Puts the record on the disk.
    void syncFigures();
    // The record's figures whatever the settings say: the last segment's, ended or not.
    std::optional<MirrorRecord::Figures> lastFigures() const;

private:
    // The record, when it holds a running segment that the settings do not follow with a later one.
    std::optional<MirrorRecord::Figures> runningRecord() const;
    bool settingsMarked() const;
    // The record's figures when it belongs to the marked segment.
    std::optional<MirrorRecord::Figures> recordedFigures() const;
    QString read(const QString& name) const;
    void write(const QString& name, const QString& value);

    SettingsStore& m_store;
    std::unique_ptr<MirrorRecord> m_record;
};

} // namespace taviro
