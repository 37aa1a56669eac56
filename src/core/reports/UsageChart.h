#pragma once

#include "reports/ChartGrid.h"

namespace taviro {

class UsageLog;

// The eight usage charts, in the order of their list.
enum class ChartKind
{
    WeekdayTime,
    MonthTime,
    AccountTime,
    UserTime,
    WeekdayData,
    MonthData,
    AccountData,
    UserData
};

// Builds the grid of a usage chart from every session of the log: time or data accumulated by
// weekday (Monday first), month of the year, account or user, with the accounts as the series. A
// session joins the series of its account whatever the letter case of its name. A blank name gets
// a label of its own, "(no user)" or "(no account)", in the grid only.
class UsageChart
{
public:
    static constexpr int KindCount = 8;

    static QStringList kindNames();
    // "Chart Description:", a line break and what the chart shows.
    static QString description(ChartKind kind);

    // Throws UsageLogError when the log cannot be read.
    static ChartGrid build(const UsageLog& log, ChartKind kind);
};

} // namespace taviro
