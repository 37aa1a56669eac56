/*
 * Turns an account's limit settings and a period's usage into what remains and into warning texts.
 * Time limits are kept in minutes while time used comes in hours, so each time branch converts.
 * Data limits and usage are both megabytes. A limit of 0, or a data limit that rounds to 0.00,
 * means the period has no limit of that kind.
 */
#include "accounts/LimitRules.h"

#include "base/NumberTexts.h"
#include "storage/settings/AccountSettings.h"

#include <QCoreApplication>

namespace taviro::LimitRules {

namespace {

// Free functions have no class tr(), so the texts are translated under the context "LimitRules".
QString tr(const char* text)
{
    return QCoreApplication::translate("LimitRules", text);
}

// A data limit that rounds to 0.00 MB is none.
bool hasDataLimit(double megabytes)
{
    return roundHalfEven(megabytes, 2) != 0;
}

} // namespace

QString periodName(UsagePeriod period)
{
    switch (period) {
    case UsagePeriod::Session:
        return tr("Session");
    case UsagePeriod::Daily:
        return tr("Daily");
    case UsagePeriod::Monthly:
        return tr("Monthly");
    case UsagePeriod::Total:
        break;
    }
    // Total is handled after the switch, so every UsagePeriod gets a name.
    return tr("Total");
}

RemainingFigures::Remaining remaining(const AccountSettings& account, UsagePeriod period, UsageKind kind,
                                      double used)
{
    using State = RemainingFigures::State;
    if (kind == UsageKind::Time) {
        const double limitMinutes = account.timeLimitMinutes(period);
        // No time limit gives the default Remaining.
        if (limitMinutes == 0) {
            return {};
        }
        // Minutes to hours: a 90-minute limit with 1.25 h used leaves 0.25 h, Left; exactly 0 left
        // is still Left.
        const double left = limitMinutes / 60 - used;
        return {left >= 0 ? State::Left : State::Over, left};
    }
    const double limit = account.dataLimit(period);
    if (!hasDataLimit(limit)) {
        return {};
    }
    const double left = limit - used;
    // Over only once the shortfall shows at two decimals: -0.004 MB rounds to 0 and stays Left.
    return {roundHalfEven(left, 2) < 0 ? State::Over : State::Left, left};
}

std::optional<LimitWarning> warning(const AccountSettings& account, UsagePeriod period, UsageKind kind,
                                    double used)
{
    // Asked every second: the texts are made only for a warning.
    const double margin = account.warnMeTime();
    const auto marginText = [margin] {
        return numberText(roundHalfEven(margin, 1));
    };
    const auto name = [period] {
        return periodName(period);
    };
    if (kind == UsageKind::Time) {
        const double limit = account.timeLimitMinutes(period);
        const double usedMinutes = used * 60;
        if (limit == 0) {
            return std::nullopt;
        }
        // Passing the limit is tested before nearing it, so a passed limit always gets the
        // exceeded text.
        if (usedMinutes >= limit) {
            return LimitWarning{tr("Time Limit Exceeded"),
                                tr("You have exceeded your %1 Time Limit!").arg(name())};
        }
        // E.g. limit 60 minutes, margin 5, 0.95 h used is 57 minutes: 55 ≤ 57, so the nearing
        // warning is given.
        if (limit - margin <= usedMinutes) {
            return LimitWarning{tr("Time Limit Warning"),
                                tr("You have less than %1 minutes online until you reach your %2 Time Limit!")
                                    .arg(marginText(), name())};
        }
        return std::nullopt;
    }
    const double limit = account.dataLimit(period);
    if (!hasDataLimit(limit)) {
        return std::nullopt;
    }
    // Compared unrounded, unlike remaining, which rounds to two decimals.
    if (used >= limit) {
        return LimitWarning{tr("Data Limit Exceeded"),
                            tr("You have exceeded your %1 Data Limit!").arg(name())};
    }
    // E.g. limit 500 MB, margin 20, used 485: 480 ≤ 485 warns; used 470 gives nothing.
    if (limit - margin <= used) {
        return LimitWarning{
            tr("Data Limit Warning"),
            tr("You have less than %1 MB available to download until you reach your %2 Data Limit!")
                .arg(marginText(), name())};
    }
    return std::nullopt;
}

} // namespace taviro::LimitRules
