#pragma once

#include <QtGlobal>

#include <optional>

namespace taviro {

// The summary of a report: each figure is empty when no row (or no updated row) is in range.
struct ReportSums
{
    std::optional<double> sumTime;
    std::optional<double> sumData;
    std::optional<double> averageTime;
    std::optional<double> averageData;
    std::optional<double> minimumTime;
    std::optional<double> minimumData;
    std::optional<double> maximumTime;
    std::optional<double> maximumData;
    qint64 dates = 0;    // rows with a Date
    qint64 sessions = 0; // rows with an account
};

} // namespace taviro
