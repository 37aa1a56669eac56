#include "reports/BarChart3D.h"

#include "reports/ChartGrid.h"

#include <Q3DBars>
#include <Q3DCamera>
#include <Q3DScene>
#include <Q3DTheme>
#include <QBar3DSeries>
#include <QCategory3DAxis>
#include <QValue3DAxis>

#include <algorithm>

namespace taviro {

void BarChart3D::fill(Q3DBars& bars, const ChartGrid& grid)
{
    for (QBar3DSeries* old : bars.seriesList()) {
        bars.removeSeries(old);
        delete old;
    }
    // The categories run across the floor and the series into the depth, so that the long side of a
    // chart (twelve months, seven days) faces the viewer.
    auto* data = new QBarDataArray;
    data->reserve(grid.columnCount());
    for (int column = 0; column < grid.columnCount(); ++column) {
        auto* items = new QBarDataRow(grid.rowCount());
        for (int row = 0; row < grid.rowCount(); ++row) {
            (*items)[row].setValue(float(grid.value(row, column)));
        }
        data->append(items);
    }
    auto* series = new QBar3DSeries;
    series->dataProxy()->resetArray(data, grid.columnLabels, grid.rowLabels);
    series->setItemLabelFormat(QStringLiteral("@colLabel, @rowLabel: @valueLabel"));
    series->setMesh(QAbstract3DSeries::MeshBevelBar);
    bars.addSeries(series);

    bars.valueAxis()->setTitle(grid.valueAxisTitle);
    bars.valueAxis()->setTitleVisible(true);
    double largest = 0;
    for (const QList<double>& row : grid.values) {
        for (double value : row) {
            largest = std::max(largest, value);
        }
    }
    bars.valueAxis()->setRange(0, largest > 0 ? float(largest * 1.05) : 1.0f);
    bars.rowAxis()->setLabels(grid.columnLabels);
    bars.columnAxis()->setLabels(grid.rowLabels);
    bars.setBarThickness(1.0);
    bars.setBarSpacing(QSizeF(0.4, 0.6));
    bars.scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetIsometricRight);
    QFont font = bars.activeTheme()->font();
    font.setPointSize(16);
    bars.activeTheme()->setFont(font);
}

} // namespace taviro
