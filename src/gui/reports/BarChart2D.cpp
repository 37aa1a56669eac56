#include "reports/BarChart2D.h"

#include "reports/ChartGrid.h"
#include "reports/ChartScale.h"
#include "reports/SeriesColour.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QFontMetricsF>
#include <QLocale>
#include <QStackedBarSeries>
#include <QTextDocument>
#include <QToolTip>
#include <QValueAxis>

namespace taviro {

namespace {

// Qt Charts lays out its titles, legend entries and axis labels as rich text: names go in escaped,
// so that a name such as "<b>&Q" shows as it is written.
QString literal(const QString& text)
{
    return text.toHtmlEscaped();
}

// Category labels that fit under their bars side by side stay level; longer ones (twelve months
// in a narrow window, long user names) turn on their side rather than being cut to "M...".
bool labelsNeedTurning(const QStringList& labels, const QFont& font, double width)
{
    if (labels.isEmpty()) {
        return false;
    }
    const QFontMetricsF metrics(font);
    const double room = width / labels.size() - 6;
    return std::any_of(labels.begin(), labels.end(),
                       [&](const QString& label) { return metrics.horizontalAdvance(label) > room; });
}

} // namespace

QChart* BarChart2D::create(const ChartGrid& grid, double plotWidth)
{
    auto* chart = new QChart;
    chart->setTitle(literal(grid.title));
    QFont titleFont = chart->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    // Axis values in the locale's form, with its thousands separators ("600,000").
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    QAbstractBarSeries* series = grid.stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                              : static_cast<QAbstractBarSeries*>(new QBarSeries);
    for (int column = 0; column < grid.columnCount(); ++column) {
        auto* set = new QBarSet(literal(grid.columnLabels.at(column)));
        set->setColor(seriesColour(column));
        set->setBorderColor(seriesColour(column).darker(120));
        for (int row = 0; row < grid.rowCount(); ++row) {
            set->append(grid.value(row, column));
        }
        series->append(set);
    }
    chart->addSeries(series);
    QObject::connect(
        series, &QAbstractBarSeries::hovered, chart, [grid, series](bool status, int row, QBarSet* set) {
            if (!status) {
                QToolTip::hideText();
                return;
            }
            const int column = int(series->barSets().indexOf(set));
            QToolTip::showText(QCursor::pos(), Qt::convertFromPlainText(grid.cellText(row, column)));
        });

    auto* categories = new QBarCategoryAxis;
    QStringList labels;
    for (const QString& label : grid.rowLabels) {
        labels.append(literal(label));
    }
    categories->append(labels);
    auto* values = new QValueAxis;
    values->setTitleText(literal(grid.valueAxisTitle));
    QFont font = values->labelsFont();
    font.setPointSize(10);
    categories->setLabelsFont(font);
    values->setLabelsFont(font);
    if (labelsNeedTurning(grid.rowLabels, font, plotWidth)) {
        categories->setLabelsAngle(-60);
    }
    QFont title = values->titleFont();
    title.setPointSize(12);
    values->setTitleFont(title);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(categories);
    series->attachAxis(values);
    // Round ticks, as many decimals as they need ("600,000", "2.5"); stacked bars reach the sum
    // of their category.
    const ChartScale scale = ChartScale::of(grid.tallestBar());
    values->setRange(0, scale.top);
    values->setTickCount(scale.segments + 1);
    values->setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals));
    // Under the chart the legend leaves the categories the window's whole width.
    chart->legend()->setVisible(grid.legendShown);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

} // namespace taviro
