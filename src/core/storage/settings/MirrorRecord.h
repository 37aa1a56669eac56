#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>

namespace taviro {

// The running segment's figures of the last second, in a small file beside the settings that is
// rewritten in place once a second by one small write: the page cache holds it (a killed process
// loses nothing), with no sync and no journal. The settings hold the segment's start
// (synced); a record counts only for the segment whose start it names. A power cut may leave the record older
// than the last second; the usage log's row, written to the disk once a minute, bounds that.
class MirrorRecord
{
public:
    struct Figures
    {
        QDate date;
        QTime timeLogOn;
        double hours = 0;
        double megabytes = 0;
        QTime timeLogOff;
        std::array<quint64, 2> counters{};
    };

    // The record beside the settings file at settingsPath.
    explicit MirrorRecord(const QString& settingsPath);
    ~MirrorRecord();
    MirrorRecord(const MirrorRecord&) = delete;
    MirrorRecord& operator=(const MirrorRecord&) = delete;

    // False when the record could not be written (it is then left as it was, or read as absent).
    bool write(const Figures& figures);
    // The figures last written, when the file holds a whole record; nothing for a missing,
    // short or torn one.
    std::optional<Figures> read() const;
    // Puts the record on the disk.
    void sync();

    QString path() const { return m_path; }

private:
    // Opens the file for writing; false when it cannot (the write then fails).
    bool openForWriting();

    QString m_path;
    int m_descriptor = -1;
    QString m_openProblem;
};

} // namespace taviro
