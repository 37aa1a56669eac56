/*
 * Turns a row count into pages, row ranges and filler counts by closed formulas, so any page's
 * layout is known without walking the rows.
 */
#include "reports/ReportPagination.h"

#include <algorithm>

namespace taviro {

ReportPagination::ReportPagination(qint64 rowCount)
    : m_rowCount(std::max<qint64>(rowCount, 0))
    , m_pageCount(m_rowCount < 40 ? 1 : 2 + (m_rowCount - 40) / PageRows)
{}

qint64 ReportPagination::firstRow(qint64 page) const
{
    return std::max<qint64>(PageRows * page - 58, 0);
}

qint64 ReportPagination::lastRow(qint64 page) const
{
    return std::min<qint64>(PageRows * page - 6, m_rowCount - 1);
}

qint64 ReportPagination::rowsOn(qint64 page) const
{
    return std::max<qint64>(lastRow(page) - firstRow(page) + 1, 0);
}

qint64 ReportPagination::fillerLines(qint64 page) const
{
    if (!isLast(page)) {
        return PageRows * page - 2 - lastRow(page);
    }
    // With no rows on the last page, last becomes the row before its first, e.g. 40 rows: page 2
    // gives last 47 and 106 - 9 - 47 = 50 fillers.
    const qint64 last = std::max(lastRow(page), firstRow(page) - 1);
    return PageRows * page - 9 - last;
}

} // namespace taviro
