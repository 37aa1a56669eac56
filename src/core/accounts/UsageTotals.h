#pragma once

#include "accounts/UsageFigures.h"

#include <QDate>

namespace taviro {

class Clock;
class MonitorHooks;
class SettingsStore;
class UsageLog;
struct MonitorState;

// Today's, the account's month's and all-time usage of the account in use, summed from the log
// afresh at every refresh. Each sum is one query over a date range, so a refresh costs the same
// however long the log grows.
class UsageTotals
{
public:
    UsageTotals(const MonitorState& state, const Clock& clock, const SettingsStore& settings,
                const UsageLog& log, UsageFigures& figures, MonitorHooks& hooks);

    // `full` passes through to the cost: true at a session start and an account change.
    void RefreshTotals(bool full);

private:
    void showPeriod(UsagePeriod period, const QDate& from, const QDate& to);

    const MonitorState& m_state;
    const Clock& m_clock;
    const SettingsStore& m_settings;
    const UsageLog& m_log;
    UsageFigures& m_figures;
    MonitorHooks& m_hooks;
};

} // namespace taviro
