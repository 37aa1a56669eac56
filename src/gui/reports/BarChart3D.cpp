#include "reports/BarChart3D.h"

#include "reports/ChartGrid.h"
#include "reports/ChartScale.h"
#include "reports/LocaleAxisFormatter.h"
#include "reports/SeriesColour.h"

#include <Q3DBars>
#include <Q3DCamera>
#include <Q3DScene>
#include <Q3DTheme>
#include <QBar3DSeries>
#include <QCategory3DAxis>
#include <QValue3DAxis>

#include <algorithm>
#include <numeric>

namespace taviro {

namespace {

// How much nearer the camera comes than it could with the floor in the middle of the view.
constexpr double ZoomNearer = 1.18;

double seriesTotal(const ChartGrid& grid, int column)
{
    double total = 0;
    for (int row = 0; row < grid.rowCount(); ++row) {
        total += grid.value(row, column);
    }
    return total;
}

} // namespace

QList<int> BarChart3D::depthOrder(const ChartGrid& grid)
{
    QList<int> order(grid.columnCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return seriesTotal(grid, a) < seriesTotal(grid, b); });
    return order;
}

void BarChart3D::fill(Q3DBars& bars, const ChartGrid& grid)
{
    for (QBar3DSeries* old : bars.seriesList()) {
        bars.removeSeries(old);
        delete old;
    }
    // The categories run across the floor and the series into the depth, so that the long side of a
    // chart (twelve months, seven days) faces the viewer. Each series is a row of its own colour; the
    // smallest stands in front (the first row) and the largest at the back, so tall bars hide none.
    const QList<int> order = depthOrder(grid);
    QStringList depthLabels;
    for (int column : order) {
        depthLabels.append(grid.columnLabels.at(column));
    }
    for (int depth = 0; depth < order.size(); ++depth) {
        const int column = order.at(depth);
        auto* data = new QBarDataArray;
        for (int before = 0; before < depth; ++before) {
            data->append(new QBarDataRow);
        }
        auto* items = new QBarDataRow(grid.rowCount());
        for (int row = 0; row < grid.rowCount(); ++row) {
            (*items)[row].setValue(float(grid.value(row, column)));
        }
        data->append(items);
        auto* series = new QBar3DSeries;
        series->setName(grid.columnLabels.at(column));
        series->dataProxy()->resetArray(data, depthLabels.mid(0, depth + 1), grid.rowLabels);
        series->setItemLabelFormat(grid.columnCount() == 1
                                       ? QStringLiteral("@colLabel: @valueLabel")
                                       : QStringLiteral("@rowLabel, @colLabel: @valueLabel"));
        series->setMesh(QAbstract3DSeries::MeshBevelBar);
        series->setColorStyle(Q3DTheme::ColorStyleUniform);
        series->setBaseColor(seriesColour(column));
        series->setSingleHighlightColor(seriesColour(column).lighter(140));
        bars.addSeries(series);
    }

    const ChartScale scale = ChartScale::of(grid.largestValue());
    QValue3DAxis* values = bars.valueAxis();
    values->setTitle(grid.valueAxisTitle);
    values->setTitleVisible(true);
    values->setFormatter(new LocaleAxisFormatter(scale.decimals));
    values->setRange(0, float(scale.top));
    values->setSegmentCount(scale.segments);
    values->setSubSegmentCount(1);
    values->setLabelFormat(QStringLiteral("%.*f").arg(scale.decimals));
    bars.rowAxis()->setLabels(depthLabels);
    bars.columnAxis()->setLabels(grid.rowLabels);
    for (QAbstract3DAxis* axis :
         {static_cast<QAbstract3DAxis*>(values), static_cast<QAbstract3DAxis*>(bars.rowAxis()),
          static_cast<QAbstract3DAxis*>(bars.columnAxis())}) {
        // Labels turn towards the viewer as the chart is rotated.
        axis->setLabelAutoRotation(90);
    }
    bars.setBarThickness(1.0);
    bars.setBarSpacing(QSizeF(0.4, 0.6));
    bars.setSelectionMode(QAbstract3DGraph::SelectionItem);
    bars.setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    // From the left and above, without perspective: the labels at the back and on the right (the
    // series) are drawn as large as those in front and face the viewer. The camera always aims at the
    // floor, which the window's part cut off below brings down from the middle of the view (see
    // ExtraBelowTheView); the zoom then keeps the tallest bar and the axis labels inside the view. A
    // wide floor (twelve months of three accounts) leaves room to come closer than a square one.
    bars.setOrthoProjection(true);
    const double wide = double(std::max(grid.rowCount(), 1)) / std::max(grid.columnCount(), 1);
    Q3DCamera* camera = bars.scene()->activeCamera();
    camera->setCameraPreset(Q3DCamera::CameraPresetFront);
    camera->setCameraPosition(-20, 28, float(ZoomNearer * std::clamp(58 + 6 * wide, 66.0, 88.0)));
    Q3DTheme* theme = bars.activeTheme();
    QFont font = theme->font();
    font.setPointSize(40);
    theme->setFont(font);
    theme->setLabelBorderEnabled(false);
}

} // namespace taviro
