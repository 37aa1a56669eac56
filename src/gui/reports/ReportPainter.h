#pragma once

#include <QSizeF>

class QPainter;
class QRectF;

namespace taviro {

struct ReportPage;

// Draws a report page the same way on the screen and on paper: the page is laid out in points on
// a sheet of 210 x 280 mm and scaled to fit the target, so the preview and the printout carry the
// same lines in the same places.
class ReportPainter
{
public:
    // The sheet in points.
    static QSizeF pageSize();
    static void paint(QPainter& painter, const ReportPage& page, const QRectF& target);
};

} // namespace taviro
