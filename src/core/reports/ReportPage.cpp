/*
 * Builds a report page's translated footer text, such as "Page 2 of 5".
 */
#include "reports/ReportPage.h"

#include <QCoreApplication>

namespace taviro {

QString ReportPage::footer() const
{
    return QCoreApplication::translate("UsageReport", "Page %1 of %2").arg(number).arg(pageCount);
}

} // namespace taviro
