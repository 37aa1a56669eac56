#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace taviro {

// What a usage chart shows: a titled grid of categories (rows) by series (columns), one value per
// cell, with the value axis title and whether the series are stacked under a legend.
struct ChartGrid
{
    QString title;
    QString valueAxisTitle;
    QStringList rowLabels;
    QStringList columnLabels;
    QList<QList<double>> values; // [row][column]
    bool legendShown = false;
    bool stacked = false;

    int rowCount() const { return int(rowLabels.size()); }
    int columnCount() const { return int(columnLabels.size()); }
    double value(int row, int column) const { return values.at(row).at(column); }
    // A bar as plain text: its series (where there are several), its category and its value in the
    // locale's form; empty for a cell outside the grid.
    QString cellText(int row, int column) const;
    // The largest value of a cell, and the tallest bar drawn: a category's sum where the series
    // stack.
    double largestValue() const;
    double tallestBar() const;
};

} // namespace taviro
