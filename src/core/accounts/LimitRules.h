#pragma once

#include "accounts/RemainingFigures.h"

#include <QString>

#include <optional>

namespace taviro {

class AccountSettings;

// What a limit dialog says.
struct LimitWarning
{
    QString title;
    QString message;
};

// How an account's limits judge its usage: what remains of a period's limit, and whether a figure
// has come within the warning margin of its limit or passed it.
namespace LimitRules {

// `used` is hours or megabytes of the period.
RemainingFigures::Remaining remaining(const AccountSettings& account, UsagePeriod period, UsageKind kind,
                                      double used);
// Nothing while the figure is short of the margin, or the period has no limit of that kind.
std::optional<LimitWarning> warning(const AccountSettings& account, UsagePeriod period, UsageKind kind,
                                    double used);

QString periodName(UsagePeriod period);

} // namespace LimitRules

} // namespace taviro
