#pragma once

#include "accounts/AccountCostDisplay.h"
#include "accounts/PeriodCharges.h"

namespace taviro {

class Clock;
class CostFigures;
class SettingsStore;
class UsageFigures;
class UsageLog;
struct MonitorState;

// Works out the cost of the account in use for its billing period: the provider's charge by the
// account's billing method, the telephone calls by its phone tariff, and their sum.
class AccountCost final : public AccountCostDisplay
{
public:
    AccountCost(const MonitorState& state, const Clock& clock, SettingsStore& settings, const UsageLog& log,
                const UsageFigures& figures, CostFigures& costs);

    // Settings are read afresh each time; the charges of closed sessions are kept between calls
    // and follow the log's writes, so `full` asks for nothing more.
    void ShowAccountCost(bool full) override;
    void clearCosts() override;

    // The phone cost last worked out.
    double lastPhoneCost() const { return m_lastPhoneCost; }

    // To be fed every write of the usage log.
    void logChanged(const UsageLogChange& change) { m_charges.logChanged(change); }

private:
    const MonitorState& m_state;
    const Clock& m_clock;
    SettingsStore& m_settings;
    const UsageFigures& m_figures;
    CostFigures& m_costs;
    PeriodCharges m_charges;
    double m_lastPhoneCost = 0;
};

} // namespace taviro
