#pragma once

#include "accounts/LimitChecks.h"

#include <QString>

#include <array>
#include <functional>

namespace taviro {

class AccountSettings;
class Clock;
class SharedFigures;
class MonitorHooks;
class Prompts;
class RemainingFigures;
class SettingsStore;
class Supervision;
class UsageLimitPrompt;
class UsageTotals;

// The time and data limits of the account in use: what is left of each, the hang-up once one is
// passed (when the account asks for it), the warnings near and past a limit, and the question
// before dialling an account that is over its limits.
//
// Each period and kind gets one dialog in each of its periods: again in the next session, on the
// next day, in the next account month, and for another account.
class UsageLimits final : public LimitChecks
{
public:
    struct Parts
    {
        const Clock& clock;
        const SettingsStore& settings;
        const UsageTotals& totals; // names the account in use
        const UsageFigures& figures;
        RemainingFigures& remaining;
        UsageLimitPrompt& dialog;
        MonitorHooks& hooks; // the supervisor gate
        Supervision& supervision;
        Prompts& prompts;
        std::function<bool()> online;
        // Hangs up, saying why.
        std::function<void(const QString& why)> hangUp;
        // The figures of every machine, for the limits marked as counting them all.
        const SharedFigures* shared = nullptr;
    };

    explicit UsageLimits(Parts parts);

    void armWarnings() override;
    void checkTimeLimits() override;
    void checkDataLimits() override;
    bool confirmConnectOverLimit() override;
    void warnOfLimit(bool isTime, UsagePeriod period, double hours, double megabytes) override;
    void followFigures() override;
    void clearSessionRemaining() override;

    // A new session has begun: its warnings may come again.
    void sessionStarted() { ++m_session; }

    static QString overLimitQuestion(const QString& account);

private:
    void checkLimits(UsageKind kind);
    // A limit marked as counting every machine judges the shared figure: this machine's own plus
    // the others' last known (while the server cannot be reached, the last it told).
    double usedAgainst(const AccountSettings& account, UsagePeriod period, UsageKind kind,
                       double ownFigure) const;
    bool countsAllMachines(const AccountSettings& account, UsagePeriod period, UsageKind kind) const;
    void hangUpOverLimit(const AccountSettings& account, UsagePeriod period, UsageKind kind);
    // Names the period that a figure of `period` belongs to now; a dialog shown for one name is
    // not shown again until the name changes.
    QString periodInstance(UsagePeriod period) const;

    Parts m_parts;
    bool m_warningsArmed = false;
    bool m_hungUpThisRefresh = false;
    quint64 m_session = 0;
    // Each period and kind's limit as the last check found it, in hours or megabytes.
    std::array<std::array<double, 2>, 4> m_checkedLimit{};
    // The period instance each period and kind last had a dialog in.
    std::array<std::array<QString, 2>, 4> m_warnedIn{};
};

} // namespace taviro
