#pragma once

#include "reports/ReportPage.h"
#include "reports/ReportPlacedText.h"

#include <QList>
#include <QSizeF>

class QPainter;
class QRectF;

namespace taviro {

// Draws a report page the same way on the screen and on paper: the page is laid out in points on
// a sheet of 210 x 280 mm and scaled to fit the target, so the preview and the printout carry the
// same lines in the same places. Every text stays on the sheet: the title is centred and wrapped
// where it must be, a cell is measured in drawn width and cut with an ellipsis inside its column,
// and the lines close up a little where their fonts would push the footer off the sheet.
class ReportPainter
{
public:
    // The sheet in points.
    static QSizeF pageSize();
    // The part of the sheet that texts may take, in points.
    static QRectF writingArea();
    // A font of the page, sized in points of the sheet.
    static QFont font(ReportFont role, bool bold);
    static QList<ReportPlacedText> layout(const ReportPage& page);
    static void paint(QPainter& painter, const ReportPage& page, const QRectF& target);
};

} // namespace taviro
