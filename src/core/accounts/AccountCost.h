#pragma once

#include "accounts/AccountCostDisplay.h"
#include "accounts/PeriodCharges.h"

#include <functional>

namespace taviro {

class Clock;
class CostFigures;
class SettingsStore;
class UsageFigures;
class UsageLog;
class UsageTotals;

// Works out the cost of the account in use for its billing period: the provider's charge by the
// account's billing method, the telephone calls by its phone tariff, and their sum.
class AccountCost final : public AccountCostDisplay
{
public:
    // `runningSegment` names the row of the session being recorded, if any.
    AccountCost(const Clock& clock, SettingsStore& settings, const UsageLog& log, const UsageTotals& totals,
                const UsageFigures& figures, CostFigures& costs,
                std::function<std::optional<SessionKey>()> runningSegment);

    // Settings are read afresh each time; the charges of closed sessions are kept between calls
    // and follow the log's writes, so `full` asks for nothing more.
    void showAccountCost(bool full) override;
    void clearCosts() override;

    // The phone cost last worked out.
    double lastPhoneCost() const { return m_lastPhoneCost; }

    // To be fed every write of the usage log.
    void logChanged(const UsageLogChange& change) { m_charges.logChanged(change); }

private:
    const Clock& m_clock;
    SettingsStore& m_settings;
    const UsageTotals& m_totals;
    const UsageFigures& m_figures;
    CostFigures& m_costs;
    std::function<std::optional<SessionKey>()> m_runningSegment;
    PeriodCharges m_charges;
    double m_lastPhoneCost = 0;
};

} // namespace taviro
