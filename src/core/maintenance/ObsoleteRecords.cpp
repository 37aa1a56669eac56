/*
 * Moves usage-log rows dated on or before a chosen cut-off day into an archive file beside the
 * log, then deletes them from the log, and asks once a month whether to do so. remind and remove
 * ask the person for an age in months, askCutOff turns that age into a day, and removeThrough does
 * the work. removeThrough leaves a pending note beside the log, writes the archive off the calling
 * thread, deletes the archived rows, renews the backup and clears the note. At start-up,
 * finishInterrupted reads that note and either completes the deletion, when the archive exists
 * under its name, or drops the note. The reminder and every accepted removal share the
 * last-removal day kept in the options settings.
 */
#include "maintenance/ObsoleteRecords.h"

#include "base/Clock.h"
#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "base/StepPause.h"
#include "prompts/Prompts.h"
#include "storage/SettingsStore.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/BackgroundBackup.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogArchive.h"
#include "users/Supervision.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace taviro {

namespace {

// remind treats a stored last-removal day equal to this the same as none stored: it records today
// and asks nothing.
const QDate NeverRemoved(1990, 1, 1);
// A hundred years: an age beyond any log.
constexpr int OldestAge = 1200;

// Both reminder questions open with this paragraph, with and without users enabled.
QString reminderOpening()
{
    return ObsoleteRecords::tr(
        "It has been at least a month since you last removed obsolete records from the Taviro "
        "database.  Removing obsolete records allows your Internet usage to be logged with "
        "greater efficiency.");
}

} // namespace

ObsoleteRecords::ObsoleteRecords(const MaintenanceParts& parts, std::function<void()> rowsRemoved)
    : m_parts(parts)
    , m_rowsRemoved(std::move(rowsRemoved))
{}

// Only the whole part of months counts, so 2.9 gives the same day two months back.
// QDate::addMonths moves a day the earlier month lacks to that month's last day.
QDate ObsoleteRecords::cutOffDay(const QDate& today, double months)
{
    return today.addMonths(-int(std::trunc(months)));
}

// Counts changes of calendar month and ignores the days. The last day of one month to the first of
// the next gives 1, the first to the last day of the same month gives 0, and December to the next
// January gives 12 + 1 - 12 = 1.
int ObsoleteRecords::monthBoundaries(const QDate& from, const QDate& to)
{
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

void ObsoleteRecords::remind()
{
    OptionsSettings options(m_parts.settings);
    const QDate today = m_parts.clock.now().date();
    const std::optional<QDate> last = options.lastRemoveObs();
    // On the first run, or with the marker stored, the count of months only starts from today.
    if (!last || *last == NeverRemoved) {
        options.setLastRemoveObs(today);
        return;
    }
    // While still in the same calendar month as the last removal or reminder, there is nothing to
    // ask.
    if (monthBoundaries(*last, today) < 1) {
        return;
    }
    // Moves on whatever the answer: the next reminder is a month away.
    options.setLastRemoveObs(today);
    // With users enabled, the removal needs the supervisor password, which is asked only after the
    // person agrees. Refusing either still leaves the reminder day moved on.
    if (m_parts.supervision.usersEnabled()) {
        const QString question =
            reminderOpening() + QStringLiteral("\n\n") +
            tr("To do this you must supply the Supervisor password.  Would you like to do this now? "
               "(Highly Recommended)");
        if (m_parts.prompts.showMessage(PromptMessage(question, MessageIcon::Question,
                                                      MessageButtons::OkCancel)) != MessageAnswer::Ok) {
            return;
        }
        if (!supervisorAllows(m_parts)) {
            return;
        }
    } else {
        const QString question = reminderOpening() + QLatin1String("  ") +
                                 tr("Would you like to remove obsolete records now? (Highly Recommended)");
        if (m_parts.prompts.showMessage(PromptMessage(question, MessageIcon::Question,
                                                      MessageButtons::OkCancel)) != MessageAnswer::Ok) {
            return;
        }
    }
    remove();
}

std::optional<int> ObsoleteRecords::ageOf(const QString& typed)
{
    // "2 months" is 2; a fraction would cut off at a day nobody chose.
    const double age = leadingNumber(typed);
    if (age >= 1 && age <= OldestAge && age == std::trunc(age)) {
        return int(age);
    }
    m_parts.prompts.inform(tr("\"%1\" is not an age Taviro can use: please enter a whole number of months "
                              "from 1 to %2.  No records have been removed.")
                               .arg(typed.trimmed())
                               .arg(OldestAge));
    return std::nullopt;
}

// A refusal from removeThrough is told to the person here, while exceptions from it pass on to the
// caller.
void ObsoleteRecords::remove()
{
    const std::optional<QDate> cutOff = askCutOff();
    if (!cutOff) {
        return;
    }
    if (const std::optional<QString> refusal = removeThrough(*cutOff)) {
        m_parts.prompts.inform(*refusal);
    }
}

std::optional<QDate> ObsoleteRecords::askCutOff()
{
    TextRequest request(tr("When obsolete records are removed, the usage data they contain is no longer "
                           "included in usage statistics. Please ensure the obsolete age you select "
                           "exceeds the time since your account(s) last rolled over to a new period.") +
                            QStringLiteral("\n\n") +
                            tr("Enter the age (in months) records are, to be considered obsolete:"),
                        tr("Age of Obsolete Records?"));
    // An age of two months is offered as the default.
    request.initialText = QStringLiteral("2");
    const std::optional<QString> answer = m_parts.prompts.askText(request);
    // Cancel or an empty answer ends quietly, without the refusal message that ageOf would give.
    if (!answer || answer->trimmed().isEmpty()) {
        return std::nullopt;
    }
    const std::optional<int> age = ageOf(*answer);
    if (!age) {
        return std::nullopt;
    }
    return cutOffDay(m_parts.clock.now().date(), *age);
}

std::optional<QString> ObsoleteRecords::removeThrough(const QDate& cutOff)
{
    // A cut-off later than the same day one month back is refused, and the message names that
    // latest allowed day.
    const QDate today = m_parts.clock.now().date();
    // At least a month old, as the age asked for: the running session's rows never leave.
    if (!cutOff.isValid() || cutOff > cutOffDay(today, 1)) {
        return tr("Only records at least a month old can be removed as obsolete: please choose %1 or an "
                  "earlier day.  No records have been removed.")
            .arg(shortDateText(cutOffDay(today, 1)));
    }
    // The reminder day moves on as soon as the cut-off is accepted, before the archive check below
    // and before any failure.
    OptionsSettings(m_parts.settings).setLastRemoveObs(today);

    const QString logPath = m_parts.log.path();
    const QString archivePath = UsageLogArchive::archivePathFor(logPath, cutOff);
    // There is one archive name per cut-off day, so a second removal through the same day is
    // refused rather than archived twice.
    if (QFileInfo::exists(archivePath)) {
        return tr("You have already removed obsolete records from %1 and before!  This "
                  "operation will not continue.")
            .arg(shortDateText(cutOff));
    }
    // The note exists before any archive is written, so from here on a crash leaves something
    // finishInterrupted can settle.
    UsageLogArchive::notePending(logPath, cutOff);
    try {
        const QString key = OptionsSettings(m_parts.settings).databasePassword();
        qint64 archived = 0;
        // A large log takes a while to copy: the copy reads it through a connection of its own in
        // short statements, so the tick goes on writing the running row meanwhile.
        runOffThread([&] { archived = UsageLogArchive::write(logPath, key, cutOff, archivePath); });
        pauseAtStep("archive-in-place");
        try {
            // Deletes the log's rows through the cut-off, given the number of rows the archive
            // received.
            m_parts.log.deleteArchivedRows(cutOff, archived);
        } catch (...) {
            // Every row is still in the log: the archive made just now would only hold copies.
            QFile::remove(archivePath);
            throw;
        }
    } catch (...) {
        UsageLogArchive::clearPending(logPath);
        throw;
    }
    pauseAtStep("archive-deleted");
    // Lets the owner refresh whatever shows the log's rows.
    m_rowsRemoved();
    renewBackup();
    // The note is cleared only after the backup is renewed. A crash before this point makes the
    // next start settle the removal and renew the backup again.
    UsageLogArchive::clearPending(logPath);
    m_parts.prompts.inform(
        tr("Obsolete records from %1 and before have been removed and saved in the database: %2")
            .arg(shortDateText(cutOff), archivePath));
    return std::nullopt;
}

void ObsoleteRecords::finishInterrupted()
{
    const QString logPath = m_parts.log.path();
    // Part-written archives are deleted first. Their count only decides the message when no note
    // is pending.
    const int leftovers = UsageLogArchive::removeLeftovers(logPath);
    const std::optional<QDate> cutOff = UsageLogArchive::pendingCutOff(logPath);
    if (!cutOff) {
        if (leftovers > 0) {
            m_parts.prompts.inform(tr("A removal of obsolete records was interrupted before its archive was "
                                      "complete.  The part-written archive has been deleted; every record "
                                      "is still in the usage log."));
        }
        return;
    }
    const QString archivePath = UsageLogArchive::archivePathFor(logPath, *cutOff);
    // A note with no archive under its final name means the crash came before the archive was
    // moved in. No row has left the log, so dropping the note undoes the removal.
    if (!QFileInfo::exists(archivePath)) {
        UsageLogArchive::clearPending(logPath);
        m_parts.prompts.inform(tr("The removal of obsolete records from %1 and before was interrupted before "
                                  "their archive was complete.  It has been undone: every record is still "
                                  "in the usage log, and no records have been removed.")
                                   .arg(shortDateText(*cutOff)));
        return;
    }
    qint64 moved = 0;
    const QDate first = m_parts.log.dateSpan().first;
    // Rows through the cut-off remain only when the crash came before the deletion. For an empty
    // log, or one whose first row is later than the cut-off, only the backup and the note are
    // settled.
    if (first.isValid() && first <= *cutOff) {
        UsageLog archive;
        archive.openReadOnly(archivePath, OptionsSettings(m_parts.settings).databasePassword());
        // The archive's own row count is the number of rows expected to leave the log, just as in
        // removeThrough.
        const qint64 archived = archive.rowCount();
        archive.close();
        m_parts.log.deleteArchivedRows(*cutOff, archived);
        moved = archived;
        m_rowsRemoved();
    }
    renewBackup();
    UsageLogArchive::clearPending(logPath);
    // %n takes an int, so a count beyond that range is shown as the int maximum.
    m_parts.prompts.inform(
        tr("The removal of obsolete records from %1 and before was interrupted after their "
           "archive %2 was complete.  It has been finished: %n record(s) left the usage "
           "log, and each record is now either in the log or in the archive.",
           nullptr, int(std::min<qint64>(moved, std::numeric_limits<int>::max())))
            .arg(shortDateText(*cutOff), archivePath));
}

void ObsoleteRecords::renewBackup()
{
    const QString path = m_parts.log.path();
    const QString key = m_parts.log.key();
    const bool verified = m_parts.log.isVerified();
    // Both would write beside the same backup.
    m_parts.log.backgroundBackup().waitUntilIdle();
    // The backup copy runs off the calling thread, like the archive write, so events keep being
    // handled during it.
    runOffThread([&] { DatabaseBackup::backupDatabase(path, key, verified); });
}

void ObsoleteRecords::runOffThread(const std::function<void()>& work)
{
    std::exception_ptr failure;
    // An exception cannot leave the worker thread by itself, so the worker catches any and keeps
    // it to be rethrown on the calling thread.
    QThread* worker = QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // The local loop keeps handling the calling thread's events until the worker's finished signal
    // quits it.
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The loop is skipped when the worker has already finished.
    if (!worker->isFinished()) {
        loop.exec();
    }
    // Waits until the thread has fully stopped before it is deleted and failure is read.
    worker->wait();
    delete worker;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace taviro
