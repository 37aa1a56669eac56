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
};

} // namespace taviro
