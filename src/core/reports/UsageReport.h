#pragma once

#include "reports/ReportPage.h"
#include "reports/ReportPagination.h"
#include "reports/ReportRequest.h"

namespace taviro {

class UsageLog;

// The usage report of one account over a range of dates, page by page, as the preview shows it and
// the printer prints it. The number of rows, and so of pages, is counted once when the report is
// made; each page reads its rows afresh. Throws UsageLogError when the log cannot be read.
class UsageReport
{
public:
    UsageReport(const UsageLog& log, const ReportRequest& request);

    const ReportRequest& request() const { return m_request; }
    const ReportPagination& pagination() const { return m_pagination; }
    qint64 pageCount() const { return m_pagination.pageCount(); }

    // "Taviro Usage Report: " and the two dates in the order given.
    QString title() const;
    ReportPage page(qint64 number) const;

private:
    void addTitle(ReportPage& page) const;
    void addSummary(ReportPage& page) const;

    const UsageLog& m_log;
    ReportRequest m_request;
    ReportPagination m_pagination;
};

} // namespace taviro
