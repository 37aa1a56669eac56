/*
 * Shows one report page at its printed size. The sheet's size in points becomes pixels at the
 * screen's logical DPI, and painting hands the page to ReportPainter, which scales it into the
 * widget's rectangle.
 */
#include "reports/ReportPageWidget.h"

#include "reports/ReportPainter.h"

#include <QPainter>

namespace taviro {

ReportPageWidget::ReportPageWidget(QWidget* parent)
    : QWidget(parent)
{
    const QSizeF points = ReportPainter::pageSize();
    // There are 72 points to an inch, so at 96 dpi the 595-point-wide sheet becomes 794 pixels.
    setFixedSize(qRound(points.width() * logicalDpiX() / 72.0),
                 qRound(points.height() * logicalDpiY() / 72.0));
    setToolTip(tr("A preview of how your report will look on paper"));
}

void ReportPageWidget::setPage(const ReportPage& page)
{
    m_page = page;
    update();
}

void ReportPageWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ReportPainter::paint(painter, m_page, rect());
}

} // namespace taviro
