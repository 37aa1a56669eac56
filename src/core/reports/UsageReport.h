#pragma once

#include "reports/ReportPage.h"
#include "reports/ReportPagination.h"
#include "reports/ReportRequest.h"
#include "storage/usagelog/ReportSums.h"
#include "storage/usagelog/SessionRow.h"

#include <QList>

namespace taviro {

class UsageLog;

// The usage report of one account over a range of dates, page by page, as the preview shows it and
// the printer prints it. Making the report walks its rows once (their number, and so the pages,
// and the key of each page's first row) and adds up the summary. Each page then reads its rows
// afresh by the keys that bound it (the days from its first key to the next page's), never by
// counting rows off, so any page costs the same however deep in the report it lies. Throws
// UsageLogError when the log cannot be read.
class UsageReport
{
public:
    UsageReport(const UsageLog& log, const ReportRequest& request);
    // The same report with its pages read through another connection to the log: one made on a
    // worker's connection is shown through the window's.
    UsageReport readingFrom(const UsageLog& log) const;

    const ReportRequest& request() const { return m_request; }
    const ReportPagination& pagination() const { return m_pagination; }
    qint64 pageCount() const { return m_pagination.pageCount(); }

    // "Taviro Usage Report: " and the two dates in the order given.
    QString title() const;
    ReportPage page(qint64 number) const;

private:
    qint64 countRows();
    QList<SessionRow> rowsOf(qint64 number, qint64 rows) const;
    void addTitle(ReportPage& page) const;
    void addSummary(ReportPage& page) const;

    const UsageLog* m_log;
    ReportRequest m_request;
    QList<SessionKey> m_pageStarts; // of every page with rows, page 1 first
    ReportPagination m_pagination;
    ReportSums m_sums;
};

} // namespace taviro
