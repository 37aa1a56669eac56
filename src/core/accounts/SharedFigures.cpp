/*
 * Adds the other machines' figures, read from a shared server, to this machine's figures for the
 * account in use and the user. query says what to ask for today. accept keeps a reading only while
 * it still matches query, stamps it with the clock time and re-sums this machine's stored user
 * figures. fail records a problem and keeps the old reading. The number methods add the local
 * figure, the running session where its date falls in the period, and the others' part.
 */
#include "accounts/SharedFigures.h"

#include "accounts/AccountMonth.h"
#include "accounts/UsageFigures.h"
#include "accounts/UsageTotals.h"
#include "base/Clock.h"
#include "storage/settings/AccountSettings.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogError.h"

#include <algorithm>

namespace taviro {

namespace {

double part(const UsageSums& sums, UsageKind kind)
{
    return kind == UsageKind::Time ? sums.hours : sums.megabytes;
}

bool sameName(const QString& a, const QString& b)
{
    // An empty name never matches, not even another empty one.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SharedFigures::SharedFigures(const Clock& clock, const SettingsStore& settings, const UsageLog& log,
                             const UsageTotals& totals, const UsageFigures& figures, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_settings(settings)
    , m_log(log)
    , m_totals(totals)
    , m_figures(figures)
{}

void SharedFigures::setEnabled(const QString& machine)
{
    m_machine = machine;
    m_enabled = !machine.isEmpty();
}

QString SharedFigures::account() const
{
    return m_totals.account();
}

SharedUsageQuery SharedFigures::query() const
{
    SharedUsageQuery query;
    query.machine = m_machine;
    query.account = m_totals.account();
    query.user = m_user;
    query.day = m_clock.now().date();
    const AccountMonth month =
        AccountMonth::containing(query.day, AccountSettings(m_settings, query.account).startOfMonth());
    query.accountMonthFrom = month.first;
    query.accountMonthTo = month.last;
    query.userMonthFrom = QDate(query.day.year(), query.day.month(), 1);
    query.userMonthTo = query.userMonthFrom.addMonths(1).addDays(-1);
    return query;
}

void SharedFigures::accept(const SharedUsageReading& reading)
{
    // An answer to an earlier question (another account, yesterday) is no answer.
    if (reading.query != query()) {
        return;
    }
    m_reading = reading;
    // Clearing the problem here is what makes stale false again.
    m_readAt = m_clock.now();
    m_problem.clear();
    sumLocalUser();
    emit changed();
}

void SharedFigures::fail(const QString& problem)
{
    m_problem = problem;
    emit changed();
}

bool SharedFigures::known() const
{
    // A reading of an account no longer in use counts as unknown, so otherAccountNumber gives 0.
    return m_reading && sameName(m_reading->query.account, m_totals.account());
}

std::optional<qint64> SharedFigures::ageSeconds() const
{
    if (!m_readAt.isValid()) {
        return std::nullopt;
    }
    // A clock set back gives 0, never a negative age.
    return std::max<qint64>(0, m_readAt.secsTo(m_clock.now()));
}

void SharedFigures::sumLocalUser()
{
    m_localUser = {};
    const SharedUsageQuery& query = m_reading->query;
    if (query.user.isEmpty()) {
        return;
    }
    // Entries 1 to 3 of m_localUser get the day, the user month and a pair of invalid dates, which
    // the check below treats as no bound. Entry 0 stays zero because userNumber uses the session
    // figure for it.
    const std::array<std::pair<QDate, QDate>, 3> days{
        {{query.day, query.day}, {query.userMonthFrom, query.userMonthTo}, {QDate(), QDate()}}};
    const std::optional<SessionRow>& running = m_totals.runningSegment();
    try {
        // The running segment's row as stored is left out: the session's figures of the user,
        // current to the second, take its place (see userNumber).
        std::optional<SessionRow> stored = running ? m_log.row(running->key()) : std::nullopt;
        // Only a row of the reading's user is taken out, because another user's row is not in
        // these sums.
        if (stored && !sameName(stored->User, query.user)) {
            stored.reset();
        }
        for (size_t index = 0; index < days.size(); ++index) {
            const auto& [from, to] = days[index];
            UsageSums& sums = m_localUser[index + 1];
            sums = m_log.sumsForUser(query.user, from, to);
            if (stored && (!from.isValid() || stored->Date >= from) &&
                (!to.isValid() || stored->Date <= to)) {
                // A missing time or data figure takes nothing away.
                sums.hours -= stored->TotalSessionTime.value_or(0);
                sums.megabytes -= stored->TotalSessionData.value_or(0);
            }
        }
    } catch (const UsageLogError&) {
        // The log's own troubles are reported where it is written; the figures show the others'.
    }
}

double SharedFigures::otherAccountNumber(UsagePeriod period, UsageKind kind) const
{
    return known() ? part(m_reading->account[size_t(period)], kind) : 0;
}

double SharedFigures::otherUserNumber(UsagePeriod period, UsageKind kind) const
{
    // After setUser changes the user, this gives 0 until a reading for the new user comes.
    return m_reading && sameName(m_reading->query.user, m_user) ? part(m_reading->user[size_t(period)], kind)
                                                                : 0;
}

double SharedFigures::accountNumber(UsagePeriod period, UsageKind kind) const
{
    return m_figures.number(period, kind) + otherAccountNumber(period, kind);
}

double SharedFigures::userNumber(UsagePeriod period, UsageKind kind) const
{
    const double session = m_figures.userNumber(kind);
    if (period == UsagePeriod::Session) {
        return session + otherUserNumber(period, kind);
    }
    const std::optional<SessionRow>& running = m_totals.runningSegment();
    // Without a reading the running session counts only for Total, since Daily and Monthly need
    // the reading's day and month to place it.
    bool sessionCounts = running && period == UsagePeriod::Total;
    if (running && m_reading && period == UsagePeriod::Daily) {
        sessionCounts = running->Date == m_reading->query.day;
    } else if (running && m_reading && period == UsagePeriod::Monthly) {
        sessionCounts =
            running->Date >= m_reading->query.userMonthFrom && running->Date <= m_reading->query.userMonthTo;
    }
    // The stored sums leave out the running row, so the session figure added here counts it once.
    return part(m_localUser[size_t(period)], kind) + (sessionCounts ? session : 0) +
           otherUserNumber(period, kind);
}

} // namespace taviro
