#pragma once

#include "reports/ChartGrid.h"

#include <QWidget>

class QChartView;
class QLabel;
class QStackedWidget;
class Q3DBars;

namespace taviro {

class FloorLoweredGraphArea;

// The always-on-top chart window: the grid it is given, in 2D with Qt Charts or in 3D with Q3DBars.
// Where the display has no OpenGL the 3D look falls back to 2D with a one-line note.
class ChartWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ChartWindow(QWidget* parent = nullptr);
    ~ChartWindow() override;

    void showGrid(const ChartGrid& grid);
    // Changes the look at once; the grid stays.
    void setIn3D(bool in3D);
    bool in3D() const { return m_in3D; }
    // True while 3D was asked for but 2D is drawn.
    bool fellBack() const;
    QString note() const;
    // The 3D graph once 3D has been drawn, else null.
    Q3DBars* graph3D() const { return m_bars; }
    // The part of the 3D graph's window that is on the screen (from its top left corner): the
    // window reaches below it.
    QSize shownSize3D() const;
    static QString fallbackNote();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void redraw();
    QWidget* bars3D();
    void fillLegend3D();

    ChartGrid m_grid;
    bool m_in3D = true;
    QLabel* m_note;
    QLabel* m_title3D = nullptr;
    QStackedWidget* m_views;
    QChartView* m_view2D;
    Q3DBars* m_bars = nullptr;
    QWidget* m_container3D = nullptr;
    FloorLoweredGraphArea* m_area3D = nullptr;
    QWidget* m_legend3D = nullptr;
    QLabel* m_value3D = nullptr;
};

} // namespace taviro
