/*
 * Checks and stores sessions typed in by hand. add refuses, in order: invalid, negative or NaN
 * values, more than 24 hours or too many megabytes, a session ending after now, and a row with the
 * same date and log-on time; an overlap with a recorded session of the same account is only asked
 * about. The row is written inside the error guard, and historyChanged is emitted only when one
 * was added. The account and user choices are de-duplicated and sorted without regard to case.
 */
#include "maintenance/MissedSessions.h"

#include "base/Clock.h"
#include "base/DateTexts.h"
#include "base/NameTexts.h"
#include "base/SaturatedWhole.h"
#include "prompts/ErrorReporter.h"
#include "prompts/Prompts.h"
#include "storage/usagelog/UsageLog.h"
#include "users/Supervision.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace taviro {

namespace {

// The limits add enforces on one missed session.
constexpr int LongestHours = 24;
// A day at ten gigabits a second is about a hundred million megabytes.
constexpr double LargestMegabytes = 1e9;

QStringList sortedOnce(QStringList names)
{
    // removeDuplicates compares with case, so "Home" and "home" both stay; the sort then places
    // them side by side.
    names.removeDuplicates();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

} // namespace

MissedSessions::MissedSessions(const MaintenanceParts& parts, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
{}

QString MissedSessions::addFailedMessage()
{
    return tr("Cannot add the missed Internet session.  Please check that the Date and TimeLogOn pair you "
              "entered does not already exist in the database.");
}

bool MissedSessions::mayOpen()
{
    return mayChangeTheLog(m_parts);
}

QStringList MissedSessions::accountChoices(const QStringList& entryNames)
{
    QStringList accounts;
    for (const QString& entry : entryNames) {
        // Apostrophes are stripped before de-duplication, so names that differ only in them become
        // one choice.
        accounts << stripApostrophes(entry);
    }
    return sortedOnce(accounts);
}

QStringList MissedSessions::userChoices(const QStringList& storedUsers)
{
    // Supervision::World is always offered, once even when it is already stored.
    return sortedOnce(storedUsers + QStringList{Supervision::World});
}

QString MissedSessions::overlappingSession(const MissedSession& session) const
{
    const QDateTime start = session.start();
    const QDateTime end = session.end();
    QString found;
    // Recorded rows end by midnight; a day before covers a missed session typed in across it.
    m_parts.log.forEachRowOfAccount(
        session.account, session.date.addDays(-1), end.date(), [&](const SessionRow& row) {
            // Only the first overlap found is kept; later rows return at once.
            if (!found.isEmpty()) {
                return;
            }
            const QDateTime rowStart(row.Date, row.TimeLogOn);
            const QDateTime rowEnd =
                rowStart.addSecs(saturatedWhole(row.TotalSessionTime.value_or(0) * 3600));
            // Half-open spans: a session ending at 10:00 does not overlap one starting at 10:00.
            if (rowStart < end && start < rowEnd) {
                found = shortDateText(row.Date) + QLatin1Char(' ') + longTimeText(row.TimeLogOn);
            }
        });
    return found;
}

bool MissedSessions::add(const MissedSession& session)
{
    // NaN fails every comparison, so it is tested on its own beside the tests for below zero.
    if (!session.date.isValid() || !session.logOn.isValid() || session.sessionHours() < 0 ||
        session.megabytes < 0 || std::isnan(session.sessionHours()) || std::isnan(session.megabytes)) {
        m_parts.prompts.inform(tr("The session's time and data must be numbers of zero or more.  No changes "
                                  "have been made."));
        return false;
    }
    // A row holds at most a day, as the recorder's rows do (it splits them at midnight): longer
    // spans would escape the search for overlaps and every day's figures.
    if (!(session.sessionHours() <= LongestHours) || !(session.megabytes <= LargestMegabytes)) {
        m_parts.prompts.inform(
            tr("A missed session can last at most %1 hours and hold at most %2 MB.  Please "
               "add a longer session as one session a day.  No changes have been made.")
                .arg(LongestHours)
                .arg(QLocale().toString(qint64(LargestMegabytes))));
        return false;
    }
    // The end, rounded to whole minutes, must not lie after the clock's now.
    if (session.end() > m_parts.clock.now()) {
        m_parts.prompts.inform(tr("The session you are trying to add has not ended yet: a missed session "
                                  "must lie in the past.  No changes have been made."));
        return false;
    }
    bool added = false;
    m_parts.errors.guard(QStringLiteral("cmdAdd"), addFailedMessage(), false, [&] {
        // A row with the same date and log-on time is refused outright; added stays false.
        if (m_parts.log.row(SessionKey{session.date, session.logOn})) {
            m_parts.prompts.inform(tr("The session you are trying to add already exists in the database!  No "
                                      "changes have been made."));
            return;
        }
        if (const QString other = overlappingSession(session); !other.isEmpty()) {
            const QString question =
                tr("The session you are trying to add overlaps the session of %1 that started at %2.  Both "
                   "would be counted in every total of the account.  Add it anyway?")
                    .arg(session.account, other);
            // Any answer but Yes adds nothing.
            if (m_parts.prompts.showMessage(PromptMessage(question, MessageIcon::Exclamation,
                                                          MessageButtons::YesNo)) != MessageAnswer::Yes) {
                return;
            }
        }
        m_parts.log.addRow(SessionRow{session.date, session.logOn, session.sessionHours(), session.megabytes,
                                      session.logOff(), session.account, session.user});
        added = true;
    });
    // added is set only after addRow returns, so a refusal, a No or a failure all end here with no
    // message and no signal.
    if (!added) {
        return false;
    }
    m_parts.prompts.inform(tr("Your missed Internet session has been added!  You can now add another missed "
                              "session or Close this window."));
    emit historyChanged();
    return true;
}

} // namespace taviro
