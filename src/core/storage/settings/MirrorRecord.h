#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace taviro {

// The running segment in a small file beside the settings, rewritten in place once a second by one
// small write: the page cache holds it (a killed process loses nothing), with no sync and no journal.
// It names its segment (start, account, user) and says whether it is still running, so that a
// segment whose start the settings (or the log) could not take, as on a full disk, is still known
// to a restart and to the command line. Its blocks are taken before any session starts, so that a
// second's write never needs more of the disk. A power cut may leave the record older than the last
// second; the usage log's row, written to the disk once a minute, bounds that.
class MirrorRecord
{
public:
    enum class Marker
    {
        // A record of the earlier layout, which did not say: the settings' marker decides.
        Unknown,
        Running,
        Ended,
    };

    struct Figures
    {
        QDate date;
        QTime timeLogOn;
        double hours = 0;
        double megabytes = 0;
        QTime timeLogOff;
        std::array<quint64, 2> counters{};
        Marker marker = Marker::Running;
        // Nothing where the record does not hold the name (an earlier layout, a name too long to
        // keep, or a name not yet on the disk).
        std::optional<QString> account;
        std::optional<QString> user;
    };

    // Names longer than this (in UTF-8) are not kept: the settings and the log's row name them.
    static constexpr qint64 MaximumNameBytes = 1024 * 1024;

    // The record beside the settings file at settingsPath.
    explicit MirrorRecord(const QString& settingsPath);
    ~MirrorRecord();
    MirrorRecord(const MirrorRecord&) = delete;
    MirrorRecord& operator=(const MirrorRecord&) = delete;

    // Creates the file with its blocks, before there is a session to keep; false when it cannot.
    bool prepare();
    // False when the record could not be written (it is then left as it was, or read as absent).
    bool write(const Figures& figures);
    // The record, when the file holds a whole one; nothing for a missing, short or torn one.
    std::optional<Figures> read() const;
    // Rewrites the record as ended, its figures kept; false when it could not.
    bool markEnded();
    // Puts the record on the disk.
    void sync();

    QString path() const { return m_path; }

private:
    // Opens the file for writing; false when it cannot (the write then fails).
    bool openForWriting();
    // Writes the names where the record keeps them, when they differ from those last written.
    bool writeNames(const Figures& figures, quint32* accountBytes, quint32* userBytes, quint64* hash);

    QString m_path;
    int m_descriptor = -1;
    QString m_openProblem;
    // What this instance last wrote, so that a second's write leaves the names alone.
    std::optional<Figures> m_written;
    QByteArray m_writtenNames;
    quint32 m_writtenAccountBytes = 0;
    quint32 m_writtenUserBytes = 0;
    bool m_namesWritten = false;
};

} // namespace taviro
