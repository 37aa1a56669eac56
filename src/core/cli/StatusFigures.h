#pragma once

#include "accounts/MonthPlan.h"
#include "cli/AccountFigures.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>

namespace taviro {

// What `taviro status` tells: whether a recorder runs, whether it records a session now, the
// running session and the figures of its account (or of the account asked for).
struct StatusFigures
{
    bool recording = false;
    bool online = false;
    QString user;
    // The running session: its start, time and data so far, and the account's session limits.
    std::optional<PeriodFigures> session;
    QDateTime sessionStart;
    QString sessionAccount;
    std::optional<AccountFigures> figures;
    // The account's daily allowance and month forecast, with figures.
    std::optional<MonthPlan> timePlan;
    std::optional<MonthPlan> dataPlan;
    // With a shared log: every machine's figures as the recording program last knew them.
    bool sharing = false;
    std::optional<QJsonObject> shared;
};

} // namespace taviro
