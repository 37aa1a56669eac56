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

void UsageTotals::refreshTotals()
{
    const QDate today = m_clock.now().date();
    showPeriod(UsagePeriod::Daily, today, today);
    const AccountMonth month =
        AccountMonth::containing(today, AccountSettings(m_settings, m_account).startOfMonth());
    showPeriod(UsagePeriod::Monthly, month.first, month.last);
    showPeriod(UsagePeriod::Total, QDate(), QDate());
}

void UsageTotals::showPeriod(UsagePeriod period, const QDate& from, const QDate& to)
{
    const UsageSums sums = m_log.sumsForAccount(m_account, from, to);
    m_figures.setNumber(period, UsageKind::Time, sums.hours);
    m_figures.setNumber(period, UsageKind::Data, sums.megabytes);
}

} // namespace taviro
