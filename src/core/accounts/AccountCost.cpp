/*
 * Works out the provider's charge and the phone cost for the account in use, each time
 * showAccountCost runs, and hands both to CostFigures. Settings, tariff and billing period are
 * read from SettingsStore on every call. PeriodCharges supplies the charged seconds and call count
 * for the period. The constructor's callback gives the running session's key, and UsageTotals adds
 * its running segment, so time still being recorded is priced too.
 */
#include "accounts/AccountCost.h"

#include "accounts/CostFigures.h"
#include "accounts/PhoneTariffs.h"
#include "accounts/UsageFigures.h"
#include "accounts/UsageTotals.h"
#include "base/Clock.h"
#include "storage/settings/AccountSettings.h"

#include <algorithm>

namespace taviro {

namespace {

// Billing methods as the account setting stores them; any other stored value bills by peak and
// off-peak rates.
enum BillingType
{
    PeriodByTime = 0,
    PeriodByData = 1
};

// Peak rates are per hour and phone rates per minute; ChargedSeconds::cost divides seconds by
// these.
constexpr double SecondsPerHour = 3600;
constexpr double SecondsPerMinute = 60;

// The figure a period method charges for: today's, the account month's or all usage.
UsagePeriod usedPeriodOf(int period)
{
    // Numbered as in BillingPeriod::of: 0 Day, 1 Month, and any other value charges for all usage.
    switch (period) {
    case 0:
        return UsagePeriod::Daily;
    case 1:
        return UsagePeriod::Monthly;
    default:
        return UsagePeriod::Total;
    }
}

} // namespace

AccountCost::AccountCost(const Clock& clock, SettingsStore& settings, const UsageLog& log,
                         const UsageTotals& totals, const UsageFigures& figures, CostFigures& costs,
                         std::function<std::optional<SessionKey>()> runningSegment)
    : m_clock(clock)
    , m_settings(settings)
    , m_totals(totals)
    , m_figures(figures)
    , m_costs(costs)
    , m_runningSegment(std::move(runningSegment))
    , m_charges(log)
{}

void AccountCost::showAccountCost(bool full)
{
    Q_UNUSED(full)
    const QString accountName = m_totals.account();
    // With no account in use there is nothing to price, and CostFigures keeps what it last had.
    if (accountName.isEmpty()) {
        return;
    }
    const AccountSettings account(m_settings, accountName);
    const int period = account.period();
    PeriodCharges::Scope scope;
    scope.account = accountName;
    scope.period = BillingPeriod::of(period, account.startOfMonth(), m_clock.now().date());
    // Two windows, made from peak times 0 and 1 and from peak times 2 and 3.
    scope.accountWindows = {PeakWindow::between(account.peakTime(0), account.peakTime(1)),
                            PeakWindow::between(account.peakTime(2), account.peakTime(3))};
    const PhoneTariffs tariffs(m_settings);
    // A tariff name not found among the phone tariffs leaves no tariff: the phone cost is then 0
    // and no phone windows are set.
    const std::optional<int> tariffNumber = tariffs.numberOf(account.myTariffName());
    const std::optional<PhoneTariff> tariff =
        tariffNumber ? std::optional(tariffs.read(*tariffNumber)) : std::nullopt;
    if (tariff) {
        scope.phoneWindows = tariff->windows;
    }

    const int method = account.billingType();
    const bool byPeak = method != PeriodByTime && method != PeriodByData;
    PeriodCharges::Totals charges;
    // Charges are counted only where they are used: a time or data method without a tariff needs
    // none.
    if (byPeak || tariff) {
        charges = m_charges.totals(scope, m_runningSegment ? m_runningSegment() : std::nullopt,
                                   m_totals.runningSegment());
    }

    double phone = 0;
    if (tariff) {
        // E.g. flagfall 0.25 over 4 calls, plus 600 weekday peak seconds at 0.10 per minute, gives
        // 1.00 + 1.00 = 2.00.
        phone = tariff->flagfall * double(charges.calls) +
                charges.phone.cost(tariff->ratesPerMinute, SecondsPerMinute);
    }
    m_lastPhoneCost = phone;

    double cost = 0;
    if (byPeak) {
        const PeakRates rates{account.peakRate(0), account.peakRate(1), account.peakRate(2),
                              account.peakRate(3)};
        cost = charges.account.cost(rates, SecondsPerHour);
    } else {
        const UsageKind kind = method == PeriodByTime ? UsageKind::Time : UsageKind::Data;
        // E.g. 10 hours included, 12 used, cost 20, excess 3 per hour: over is 2, so the cost is
        // 20 + 3 × 2 = 26; under the amount, just 20.
        const double over = std::max(0.0, m_figures.number(usedPeriodOf(period), kind) - account.amount());
        cost = account.cost() + account.excess() * over;
    }
    m_costs.setCosts(cost, phone);
}

void AccountCost::clearCosts()
{
    m_costs.clear();
}

} // namespace taviro
