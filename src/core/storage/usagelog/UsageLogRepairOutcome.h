#pragma once

#include <QString>
#include <QtGlobal>

namespace taviro {

// What a repair of the usage log found and did. A repair never throws: a failure is reported
// here and leaves the file as it was.
struct RepairOutcome
{
    enum class Status
    {
        Sound,    // the file passed the integrity check and was not touched
        Repaired, // a fresh file with every readable row took its place
        Failed,   // nothing was changed; message says why
        Missing   // there is no file to repair (a new one is made when the log is opened)
    };

    Status status = Status::Sound;
    qint64 rowsSalvaged = 0;
    QString damagedCopy; // where the damaged original was kept, after a repair
    QString message;

    static RepairOutcome sound() { return {}; }
    static RepairOutcome repaired(qint64 rows, const QString& damagedCopy)
    {
        return {Status::Repaired, rows, damagedCopy, {}};
    }
    static RepairOutcome failed(const QString& message) { return {Status::Failed, 0, {}, message}; }
    static RepairOutcome missing(const QString& message) { return {Status::Missing, 0, {}, message}; }
};

} // namespace taviro
