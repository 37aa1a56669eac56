#pragma once

#include "accounts/MonthPlan.h"
#include "base/UsagePeriod.h"

#include <QObject>
#include <QString>

namespace taviro {

// The daily allowance and the month's forecast of the account in use, for time and data, kept
// current with its totals.
class MonthPlans : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const MonthPlan& plan(UsageKind kind) const;
    void set(const MonthPlan& time, const MonthPlan& data);

    // "0:20:00 of 1:30:00": today's use against today's allowance; empty without a month limit.
    static QString allowanceText(UsageKind kind, const MonthPlan& plan);
    // The use expected by the month's end, and when the limit would be reached; "Too early" in the
    // month's first days.
    static QString forecastText(UsageKind kind, const MonthPlan& plan);
    // Today's use against today's allowance, a line for each kind with a month limit, data first.
    QString summary() const;

signals:
    void changed();

private:
    MonthPlan m_time;
    MonthPlan m_data;
};

} // namespace taviro
