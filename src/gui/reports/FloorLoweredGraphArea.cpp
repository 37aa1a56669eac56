/*
 * Keeps its graph child taller than the visible viewport on each resize, and ignores wheel and key
 * events so the clipped lower part never scrolls into view.
 */
#include "reports/FloorLoweredGraphArea.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <cmath>

namespace taviro {

FloorLoweredGraphArea::FloorLoweredGraphArea(QWidget* graph, double extraBelow, QWidget* parent)
    : QScrollArea(parent)
    , m_extraBelow(extraBelow)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus);
    setWidget(graph);
}

QSize FloorLoweredGraphArea::shownSize() const
{
    return viewport()->size();
}

void FloorLoweredGraphArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    const QSize shown = viewport()->size();
    // Example: a 400-pixel-high viewport with extraBelow 0.23 gives the graph 492 pixels, 92 of
    // them cut off below.
    widget()->resize(shown.width(), int(std::lround(shown.height() * (1.0 + m_extraBelow))));
}

void FloorLoweredGraphArea::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void FloorLoweredGraphArea::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

} // namespace taviro
