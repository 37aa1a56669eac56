#include "maintenance/ObsoleteRecords.h"

#include "base/Clock.h"
#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "base/StepPause.h"
#include "prompts/Prompts.h"
#include "storage/SettingsStore.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogArchive.h"
#include "users/Supervision.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

#include <cmath>
#include <exception>

namespace taviro {

namespace {

const QDate NeverRemoved(1990, 1, 1);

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

QDate ObsoleteRecords::cutOffDay(const QDate& today, double months)
{
    return today.addMonths(-int(std::trunc(months)));
}

int ObsoleteRecords::monthBoundaries(const QDate& from, const QDate& to)
{
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

void ObsoleteRecords::remind()
{
    OptionsSettings options(m_parts.settings);
    const QDate today = m_parts.clock.now().date();
    const std::optional<QDate> last = options.lastRemoveObs();
    if (!last || *last == NeverRemoved) {
        options.setLastRemoveObs(today);
        return;
    }
    if (monthBoundaries(*last, today) < 1) {
        return;
    }
    // Moves on whatever the answer: the next reminder is a month away.
    options.setLastRemoveObs(today);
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

void ObsoleteRecords::remove()
{
    TextRequest request(tr("When obsolete records are removed, the usage data they contain is no longer "
                           "included in usage statistics. Please ensure the obsolete age you select "
                           "exceeds the time since your account(s) last rolled over to a new period.") +
                            QStringLiteral("\n\n") +
                            tr("Enter the age (in months) records are, to be considered obsolete:"),
                        tr("Age of Obsolete Records?"));
    request.initialText = QStringLiteral("2");
    const std::optional<QString> answer = m_parts.prompts.askText(request);
    const double age = answer ? leadingNumber(*answer) : 0;
    if (age == 0 || !std::isfinite(age)) {
        return;
    }
    const QDate today = m_parts.clock.now().date();
    OptionsSettings(m_parts.settings).setLastRemoveObs(today);

    const QDate cutOff = cutOffDay(today, age);
    const QString archivePath = UsageLogArchive::archivePathFor(m_parts.log.path(), cutOff);
    if (QFileInfo::exists(archivePath)) {
        m_parts.prompts.inform(tr("You have already removed obsolete records from %1 and before!  This "
                                  "operation will not continue.")
                                   .arg(shortDateText(cutOff)));
        return;
    }
    const qint64 archived = writeArchive(cutOff, archivePath);
    pauseAtStep("archive-in-place");
    m_parts.log.deleteArchivedRows(cutOff, archived);
    pauseAtStep("archive-deleted");
    m_rowsRemoved();
    m_parts.prompts.inform(
        tr("Obsolete records from %1 and before have been removed and saved in the database: %2")
            .arg(shortDateText(cutOff), archivePath));
}

qint64 ObsoleteRecords::writeArchive(const QDate& cutOff, const QString& archivePath)
{
    const QString livePath = m_parts.log.path();
    const QString key = OptionsSettings(m_parts.settings).databasePassword();
    qint64 archived = 0;
    std::exception_ptr failure;
    // A large log takes a while to copy: the copy reads it through a connection of its own in
    // short statements, so the tick goes on writing the running row meanwhile.
    QThread* worker = QThread::create([&] {
        try {
            archived = UsageLogArchive::write(livePath, key, cutOff, archivePath);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    if (!worker->isFinished()) {
        loop.exec();
    }
    worker->wait();
    delete worker;
    if (failure) {
        std::rethrow_exception(failure);
    }
    return archived;
}

} // namespace taviro
