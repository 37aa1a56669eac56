/*
 * Turns a chart's grid of values into a bar's readable text and into the heights the value axis
 * must cover.
 */
#include "reports/ChartGrid.h"

#include <QLocale>

#include <algorithm>
#include <numeric>

namespace taviro {

QString ChartGrid::cellText(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) {
        return {};
    }
    // Gives two decimals in the locale's form: with one series "Mon: 3.50", with several "Data,
    // Mon: 3.50".
    const QString figure = QLocale().toString(value(row, column), 'f', 2);
    if (columnCount() == 1) {
        return QStringLiteral("%1: %2").arg(rowLabels.at(row), figure);
    }
    return QStringLiteral("%1, %2: %3").arg(columnLabels.at(column), rowLabels.at(row), figure);
}

double ChartGrid::largestValue() const
{
    // Starting from 0 means an empty grid, or one with only negative values, reports 0.
    double largest = 0;
    for (const QList<double>& row : values) {
        for (double value : row) {
            largest = std::max(largest, value);
        }
    }
    return largest;
}

double ChartGrid::tallestBar() const
{
    if (!stacked) {
        return largestValue();
    }
    double tallest = 0;
    for (const QList<double>& row : values) {
        // With stacked series, row {1, 2.5} makes a bar 3.5 high.
        tallest = std::max(tallest, std::accumulate(row.begin(), row.end(), 0.0));
    }
    return tallest;
}

} // namespace taviro
