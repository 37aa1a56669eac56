#pragma once

#include "maintenance/MaintenanceParts.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace taviro {

// Moves old rows out of the usage log into an archive beside it, and reminds once a month that it
// is time to. The archive is written whole, put on the disk and moved in under its name before a
// single row leaves the log, and the rows leave the log in one transaction, so a crash at any
// moment loses nothing.
class ObsoleteRecords
{
    Q_DECLARE_TR_FUNCTIONS(ObsoleteRecords)

public:
    ObsoleteRecords(const MaintenanceParts& parts, std::function<void()> rowsRemoved);

    // Asks for the age in months and moves every row dated on or before the cut-off day.
    void remove();
    // Runs at start-up: never on the first run, once in every later calendar month.
    void remind();

    // Today less the whole months of `months` (a fraction of a month counts as none; a negative
    // age gives a day in the future).
    static QDate cutOffDay(const QDate& today, double months);
    // Calendar months from `from` to `to`: 31 January to 1 February is one.
    static int monthBoundaries(const QDate& from, const QDate& to);

private:
    // Writes the archive off the calling thread while its events go on; returns its rows.
    qint64 writeArchive(const QDate& cutOff, const QString& archivePath);

    const MaintenanceParts& m_parts;
    std::function<void()> m_rowsRemoved;
};

} // namespace taviro
