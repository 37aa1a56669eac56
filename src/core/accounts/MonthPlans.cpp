/*
 * Holds the time and data plans of the account in use and turns a plan into display text. set
 * replaces both plans at once and emits changed a single time. The static text methods read only
 * the plan passed in, while summary reads the stored pair.
 */
#include "accounts/MonthPlans.h"

#include "accounts/UsageFigures.h"
#include "base/DateTexts.h"

namespace taviro {

const MonthPlan& MonthPlans::plan(UsageKind kind) const
{
    // Any kind other than Time gets the data plan.
    return kind == UsageKind::Time ? m_time : m_data;
}

void MonthPlans::set(const MonthPlan& time, const MonthPlan& data)
{
    m_time = time;
    m_data = data;
    emit changed();
}

QString MonthPlans::allowanceText(UsageKind kind, const MonthPlan& plan)
{
    if (!plan.allowance) {
        return {};
    }
    return tr("%1 of %2")
        .arg(UsageFigures::textOf(kind, plan.usedToday), UsageFigures::textOf(kind, *plan.allowance));
}

QString MonthPlans::forecastText(UsageKind kind, const MonthPlan& plan)
{
    if (plan.tooEarly || !plan.expected) {
        return tr("Too early");
    }
    const QString expected = UsageFigures::textOf(kind, *plan.expected);
    // Checked before limitDay, so once the limit is passed no limit day is named.
    if (plan.limitPassed) {
        return tr("%1, limit passed").arg(expected);
    }
    if (plan.limitDay) {
        return tr("%1, limit on %2").arg(expected, shortDateText(*plan.limitDay));
    }
    return expected;
}

QString MonthPlans::summary() const
{
    QStringList lines;
    // Data first: it is what most plans limit.
    for (const UsageKind kind : {UsageKind::Data, UsageKind::Time}) {
        const QString allowance = allowanceText(kind, plan(kind));
        // A kind without a month limit gives an empty text and so no line; with neither limited
        // the summary is empty.
        if (!allowance.isEmpty()) {
            lines.append(tr("Today: %1").arg(allowance));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace taviro
