#pragma once

#include "accounts/MonthPlans.h"
#include "accounts/UsageFigures.h"
#include "storage/usagelog/SessionRow.h"
#include "storage/usagelog/UsageLogSums.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace taviro {

class Clock;
class SettingsStore;
class UsageLog;

// Today's, the account's month's and all-time usage of the account in use: the stored rows plus
// the running segment. The stored rows are summed at every refresh (one query over a date range
// each, so a refresh costs the same however long the log grows); the running segment is added from
// memory each time it changes, so no total ever lags behind the session. The account in use is the
// connection's while online and the one chosen in the window otherwise.
class UsageTotals
{
public:
    UsageTotals(const Clock& clock, const SettingsStore& settings, const UsageLog& log,
                UsageFigures& figures);

    QString account() const { return m_account; }
    void setAccount(const QString& account) { m_account = account; }

    void refreshTotals();

    // The running segment's row as it stands now; its figures are added to the stored rows'
    // without asking the log.
    void setRunningSegment(const SessionRow& row);
    // No segment runs any more (its row is all stored).
    void clearRunningSegment() { m_running.reset(); }
    const std::optional<SessionRow>& runningSegment() const { return m_running; }

    // The account's daily allowance and month forecast, renewed with the figures.
    MonthPlans& plans() { return m_plans; }

private:
    struct Period
    {
        UsagePeriod period;
        QDate from;
        QDate to;
        // Of the stored rows, the running segment's left out.
        UsageSums stored;
    };

    bool counts(const Period& period, const SessionRow& row) const;
    void sumStored(Period& period, const std::optional<SessionRow>& storedRunning) const;
    UsageSums withRunning(const Period& period) const;
    void show();
    void showPlans();

    const Clock& m_clock;
    const SettingsStore& m_settings;
    const UsageLog& m_log;
    UsageFigures& m_figures;
    QString m_account;
    std::array<Period, 3> m_periods{{{UsagePeriod::Daily, {}, {}, {}},
                                     {UsagePeriod::Monthly, {}, {}, {}},
                                     {UsagePeriod::Total, {}, {}, {}}}};
    // The last seven days, for the forecast's pace.
    Period m_lastWeek{UsagePeriod::Daily, {}, {}, {}};
    int m_startOfMonth = 1;
    MonthPlans m_plans;
    std::optional<SessionRow> m_running;
    bool m_refreshed = false;
};

} // namespace taviro
