/*
 * Shows a ChartGrid as a 2D Qt Charts view or a 3D Q3DBars graph, two pages of one stacked widget.
 * showGrid and setIn3D store their input and call redraw, which shows 3D only when asked for and
 * OpenGL is available, else 2D with the fallback note above. The 3D page is built on the first 3D
 * draw and reused; the 2D chart is rebuilt on every draw.
 */
#include "reports/ChartWindow.h"

#include "reports/BarChart2D.h"
#include "reports/BarChart3D.h"
#include "reports/FloorLoweredGraphArea.h"
#include "reports/OpenGlProbe.h"
#include "reports/SeriesColour.h"

#include <Q3DBars>
#include <QBar3DSeries>
#include <QChartView>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace taviro {

ChartWindow::ChartWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
    , m_note(new QLabel(this))
    , m_views(new QStackedWidget(this))
    , m_view2D(new QChartView(this))
{
    setObjectName(QStringLiteral("frmChart"));
    setWindowTitle(tr("Taviro Usage Chart"));
    // Closing only hides the window, so the object and its grid survive to be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(640, 460);
    m_note->setObjectName(QStringLiteral("lblChartNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->hide();
    m_view2D->setObjectName(QStringLiteral("mscUsage"));
    m_view2D->setRenderHint(QPainter::Antialiasing);
    m_views->addWidget(m_view2D);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_note);
    layout->addWidget(m_views);
}

ChartWindow::~ChartWindow() = default;

QSize ChartWindow::shownSize3D() const
{
    return m_area3D ? m_area3D->shownSize() : QSize();
}

QString ChartWindow::fallbackNote()
{
    return tr("3D charts need OpenGL, which this display lacks: the chart is shown in 2D.");
}

void ChartWindow::showGrid(const ChartGrid& grid)
{
    m_grid = grid;
    redraw();
}

void ChartWindow::setIn3D(bool in3D)
{
    m_in3D = in3D;
    redraw();
}

bool ChartWindow::fellBack() const
{
    return m_in3D && !OpenGlProbe::available();
}

QString ChartWindow::note() const
{
    return fellBack() ? fallbackNote() : QString();
}

void ChartWindow::redraw()
{
    m_note->setText(note());
    m_note->setVisible(fellBack());
    if (m_in3D && !fellBack()) {
        m_views->setCurrentWidget(bars3D());
        m_title3D->setText(m_grid.title);
        BarChart3D::fill(*m_bars, m_grid);
        fillLegend3D();
        m_value3D->setText(tr("Click a bar to see its value."));
        const QList<int> order = BarChart3D::depthOrder(m_grid);
        // fill deletes the old series on each draw, so the connections are made anew for the new
        // ones.
        for (QBar3DSeries* series : m_bars->seriesList()) {
            // x is the depth row and y the category; order maps depth back to the grid's column,
            // since rows are sorted by total. Example: with order {2,0,1}, depth 0 shows column 2.
            // A cleared selection (negative x) keeps the last text.
            connect(series, &QBar3DSeries::selectedBarChanged, m_value3D, [this, order](const QPoint& bar) {
                if (bar.x() >= 0 && bar.x() < order.size()) {
                    m_value3D->setText(m_grid.cellText(bar.y(), order.at(bar.x())));
                }
            });
        }
        setToolTip(tr("Hold down the right mouse button and move the mouse to rotate the chart"));
        return;
    }
    // setChart does not delete the chart it replaces, so it is taken first and deleted after the
    // swap.
    QChart* old = m_view2D->chart();
    // Room for the categories: the window less the value axis and the chart's margins.
    m_view2D->setChart(BarChart2D::create(m_grid, width() - 120));
    delete old;
    m_views->setCurrentWidget(m_view2D);
    setToolTip(QString());
}

QWidget* ChartWindow::bars3D()
{
    if (!m_container3D) {
        // m_bars has no Qt parent; the window container made from it below takes it over.
        m_bars = new Q3DBars;
        m_container3D = new QWidget(this);
        auto* layout = new QVBoxLayout(m_container3D);
        layout->setContentsMargins(0, 0, 0, 0);
        m_title3D = new QLabel(m_container3D);
        m_title3D->setTextFormat(Qt::PlainText);
        m_title3D->setAlignment(Qt::AlignCenter);
        QFont font = m_title3D->font();
        font.setBold(true);
        font.setPointSize(12);
        m_title3D->setFont(font);
        // The container is placed in FloorLoweredGraphArea, which makes it taller than its shown
        // room by ExtraBelowTheView.
        m_area3D = new FloorLoweredGraphArea(QWidget::createWindowContainer(m_bars),
                                             BarChart3D::ExtraBelowTheView, m_container3D);
        QWidget* surface = m_area3D;
        surface->setObjectName(QStringLiteral("mscUsage3D"));
        m_legend3D = new QWidget(m_container3D);
        m_legend3D->setObjectName(QStringLiteral("fraLegend3D"));
        // The layout is created empty and owned by the legend; fillLegend3D fills it on every
        // draw.
        new QHBoxLayout(m_legend3D);
        m_value3D = new QLabel(m_container3D);
        m_value3D->setObjectName(QStringLiteral("lblChartValue"));
        m_value3D->setTextFormat(Qt::PlainText);
        m_value3D->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_title3D);
        layout->addWidget(surface, 1);
        layout->addWidget(m_legend3D);
        layout->addWidget(m_value3D);
        m_views->addWidget(m_container3D);
    }
    return m_container3D;
}

void ChartWindow::fillLegend3D()
{
    QLayout* layout = m_legend3D->layout();
    // Every earlier swatch and name is deleted, so redraws do not pile up entries.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_legend3D->setVisible(m_grid.legendShown);
    auto* row = static_cast<QHBoxLayout*>(layout);
    row->addStretch(1);
    // Colours follow grid column order, as seriesColour does in BarChart3D::fill, not the depth
    // order.
    for (int column = 0; column < m_grid.columnCount(); ++column) {
        auto* swatch = new QLabel(m_legend3D);
        swatch->setFixedSize(14, 14);
        swatch->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid #555").arg(seriesColour(column).name()));
        auto* name = new QLabel(m_grid.columnLabels.at(column), m_legend3D);
        name->setTextFormat(Qt::PlainText);
        row->addWidget(swatch);
        row->addWidget(name);
        row->addSpacing(12);
    }
    row->addStretch(1);
}

void ChartWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

} // namespace taviro
