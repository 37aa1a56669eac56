/*
 * Prints each page of the report through ReportPainter into the printer's paintable rectangle. It
 * starts a new sheet before every page after the first and asks the callback after each page
 * whether to go on.
 */
#include "reports/ReportPrinter.h"

#include "reports/ReportPainter.h"
#include "reports/UsageReport.h"

#include <QPainter>
#include <QPrinter>

namespace taviro {

bool ReportPrinter::print(const UsageReport& report, QPrinter& printer, const PagePrinted& pagePrinted)
{
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(5, 10, 5, 5), QPageLayout::Millimeter);
    printer.setDocName(QObject::tr("Taviro Usage Report"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF target(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    for (qint64 number = 1; number <= report.pageCount(); ++number) {
        if (number > 1) {
            printer.newPage();
        }
        ReportPainter::paint(painter, report.page(number), target);
        // A stop aborts the print job, ends the painter and returns false.
        if (pagePrinted && !pagePrinted(number)) {
            printer.abort();
            painter.end();
            return false;
        }
    }
    return painter.end();
}

} // namespace taviro
