/*
 * Sums the stored usage of the account in use for today, its month, all time and the last seven
 * days. It then adds the running segment's in-memory figures and pushes the results into
 * UsageFigures and MonthPlans. refreshTotals queries the log once per range and subtracts the
 * running segment's stored row. setRunningSegment afterwards only re-adds memory, so the log is
 * not asked every time the session ticks.
 */
#include "accounts/UsageTotals.h"

#include "accounts/AccountMonth.h"
#include "base/Clock.h"
#include "storage/settings/AccountSettings.h"
#include "storage/usagelog/UsageLog.h"

namespace taviro {

UsageTotals::UsageTotals(const Clock& clock, const SettingsStore& settings, const UsageLog& log,
                         UsageFigures& figures)
    : m_clock(clock)
    , m_settings(settings)
    , m_log(log)
    , m_figures(figures)
{}

// A row counts when its account matches case-insensitively and its date lies within the range. An
// invalid bound leaves that side open, so Total, with both bounds invalid, counts every date.
bool UsageTotals::counts(const Period& period, const SessionRow& row) const
{
    return row.ISPName.compare(m_account, Qt::CaseInsensitive) == 0 &&
           (!period.from.isValid() || row.Date >= period.from) &&
           (!period.to.isValid() || row.Date <= period.to);
}

// The running segment's stored row is subtracted, because withRunning adds its fresher in-memory
// copy. Without this step the segment would be counted twice.
void UsageTotals::sumStored(Period& period, const std::optional<SessionRow>& storedRunning) const
{
    period.stored = m_log.sumsForAccount(m_account, period.from, period.to);
    if (storedRunning && counts(period, *storedRunning)) {
        period.stored.hours -= storedRunning->TotalSessionTime.value_or(0);
        period.stored.megabytes -= storedRunning->TotalSessionData.value_or(0);
    }
}

// Adds the running segment only when it falls in the period, using 0 for figures it lacks.
UsageSums UsageTotals::withRunning(const Period& period) const
{
    UsageSums sums = period.stored;
    if (m_running && counts(period, *m_running)) {
        sums.hours += m_running->TotalSessionTime.value_or(0);
        sums.megabytes += m_running->TotalSessionData.value_or(0);
    }
    return sums;
}

void UsageTotals::refreshTotals()
{
    // The Total entry keeps invalid bounds and so sums all time.
    const QDate today = m_clock.now().date();
    m_startOfMonth = AccountSettings(m_settings, m_account).startOfMonth();
    const AccountMonth month = AccountMonth::containing(today, m_startOfMonth);
    m_periods[0].from = m_periods[0].to = today;
    m_periods[1].from = month.first;
    m_periods[1].to = month.last;
    // today-6 through today is seven days, inclusive.
    m_lastWeek.from = today.addDays(-6);
    m_lastWeek.to = today;
    // The running segment's row as stored is left out; its figures in memory take its place.
    const std::optional<SessionRow> storedRunning = m_running ? m_log.row(m_running->key()) : std::nullopt;
    for (Period& period : m_periods) {
        sumStored(period, storedRunning);
    }
    sumStored(m_lastWeek, storedRunning);
    // From now on a running-segment update shows at once. Before the first refresh it would show
    // empty stored sums.
    m_refreshed = true;
    show();
}

void UsageTotals::setRunningSegment(const SessionRow& row)
{
    m_running = row;
    if (m_refreshed) {
        show();
    }
}

// Each setNumber emits UsageFigures' change signals for Daily, Monthly and Total.
void UsageTotals::show()
{
    for (const Period& period : m_periods) {
        const UsageSums sums = withRunning(period);
        m_figures.setNumber(period.period, UsageKind::Time, sums.hours);
        m_figures.setNumber(period.period, UsageKind::Data, sums.megabytes);
    }
    showPlans();
}

// The monthly time limit is converted from minutes to hours to match the hour figures. The data
// limit is already in megabytes.
void UsageTotals::showPlans()
{
    const UsageSums today = withRunning(m_periods[0]);
    const UsageSums month = withRunning(m_periods[1]);
    const UsageSums lastWeek = withRunning(m_lastWeek);
    const AccountSettings settings(m_settings, m_account);
    const QDate day = m_periods[0].from;
    m_plans.set(MonthPlan::of(day, m_startOfMonth, {month.hours, today.hours, lastWeek.hours},
                              settings.timeLimitMinutes(UsagePeriod::Monthly) / 60),
                MonthPlan::of(day, m_startOfMonth, {month.megabytes, today.megabytes, lastWeek.megabytes},
                              settings.dataLimit(UsagePeriod::Monthly)));
}

} // namespace taviro
