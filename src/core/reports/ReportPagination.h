#pragma once

#include <QtGlobal>

namespace taviro {

// How the rows of a report fall on pages, the same on screen, on paper and in every count: page 1
// has room for 48 rows and every later page for 53; the seven lines of the summary go on the last
// page, which is a page of its own when the rows leave no room for them (from 40 rows on page 1,
// from 45 on a later page). Pages count from 1, rows from 0.
class ReportPagination
{
public:
    static constexpr int FirstPageRows = 48;
    static constexpr int PageRows = 53;

    explicit ReportPagination(qint64 rowCount);

    qint64 rowCount() const { return m_rowCount; }
    qint64 pageCount() const { return m_pageCount; }
    // The rows of a page: first() to last(), none when last() < first().
    qint64 firstRow(qint64 page) const;
    qint64 lastRow(qint64 page) const;
    qint64 rowsOn(qint64 page) const;
    bool isLast(qint64 page) const { return page == m_pageCount; }
    // Empty lines between the page's rows (or summary) and its footer, so that every page 1 holds
    // 54 body lines and every later page 59.
    qint64 fillerLines(qint64 page) const;

private:
    qint64 m_rowCount;
    qint64 m_pageCount;
};

} // namespace taviro
