#include "reports/BarChart2D.h"

#include "reports/ChartGrid.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QStackedBarSeries>
#include <QValueAxis>

namespace taviro {

QChart* BarChart2D::create(const ChartGrid& grid)
{
    auto* chart = new QChart;
    chart->setTitle(grid.title);
    QAbstractBarSeries* series = grid.stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                              : static_cast<QAbstractBarSeries*>(new QBarSeries);
    for (int column = 0; column < grid.columnCount(); ++column) {
        auto* set = new QBarSet(grid.columnLabels.at(column));
        for (int row = 0; row < grid.rowCount(); ++row) {
            set->append(grid.value(row, column));
        }
        series->append(set);
    }
    chart->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    categories->append(grid.rowLabels);
    auto* values = new QValueAxis;
    values->setTitleText(grid.valueAxisTitle);
    values->setMin(0);
    QFont labels = values->labelsFont();
    labels.setPointSize(10);
    categories->setLabelsFont(labels);
    values->setLabelsFont(labels);
    QFont title = values->titleFont();
    title.setPointSize(12);
    values->setTitleFont(title);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    if (grid.columnCount() > 0) {
        values->applyNiceNumbers();
    }
    chart->legend()->setVisible(grid.legendShown);
    chart->legend()->setAlignment(Qt::AlignRight);
    return chart;
}

} // namespace taviro
