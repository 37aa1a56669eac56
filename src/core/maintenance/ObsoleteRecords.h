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
// moment loses nothing; a note beside the log marks the removal until it is done, so the next
// start finishes it (the archive is whole) or undoes it (it is not), and no row stays in both.
class ObsoleteRecords
{
    Q_DECLARE_TR_FUNCTIONS(ObsoleteRecords)

public:
    ObsoleteRecords(const MaintenanceParts& parts, std::function<void()> rowsRemoved);

    // Asks for the age in months and moves every row dated on or before the cut-off day.
    void remove();
    // Asks for the age in months: the cut-off day it gives, nothing when cancelled or refused.
    std::optional<QDate> askCutOff();
    // Moves every row dated on or before `cutOff`, already chosen, and says so; what refuses it is
    // returned and nothing changes. Throws what the log or the archive throws.
    std::optional<QString> removeThrough(const QDate& cutOff);
    // Runs at start-up: never on the first run, once in every later calendar month.
    void remind();
    // Runs at start-up: finishes or undoes a removal that a crash cut short, says which, and
    // removes what it left behind.
    void finishInterrupted();

    // Today less the whole months of `months` (a fraction of a month counts as none; a negative
    // age gives a day in the future).
    static QDate cutOffDay(const QDate& today, double months);
    // Calendar months from `from` to `to`: 31 January to 1 February is one.
    static int monthBoundaries(const QDate& from, const QDate& to);

private:
    // Runs work off the calling thread while its events go on (the tick keeps writing), and
    // rethrows what it threw.
    static void runOffThread(const std::function<void()>& work);
    // The age typed, when it is a whole number of months of at least one; else says why not.
    std::optional<int> ageOf(const QString& typed);
    // The backup follows the log once rows have left it, so a repair never brings them back.
    void renewBackup();

    const MaintenanceParts& m_parts;
    std::function<void()> m_rowsRemoved;
};

} // namespace taviro
