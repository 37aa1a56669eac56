/*
 * Lays out report pages line by line. Construction walks the filtered rows once to count them and
 * note the key of every page's first row, and the pagination derives the pages from that count.
 * page() then stacks the top margin, the title on page 1, the headings, the page's rows fetched
 * between its keys, the summary on the last page, filler lines and the footer. The log is held by
 * pointer and must outlive the report.
 */
#include "reports/UsageReport.h"

#include "reports/ReportCells.h"
#include "storage/usagelog/UsageLog.h"

#include <QCoreApplication>

#include <optional>

namespace taviro {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("UsageReport", text);
}

// Cell j of a row, heading or summary stands at column 15j + 3, right-aligned in 13.
constexpr int CellColumn(int cell)
{
    // Cell 0 stands at column 3, cell 1 at 18, cell 2 at 33 and cell 3 at 48, leaving two columns
    // between the 13-wide cells.
    return 15 * cell + 3;
}

const QChar Macron(0x00AF);

// The report's order: Date, then TimeLogOn.
bool before(const SessionKey& a, const SessionKey& b)
{
    // Page bounds compare keys in this order, so it must match the order in which forEachReportRow
    // yields rows.
    return a.Date < b.Date || (a.Date == b.Date && a.TimeLogOn < b.TimeLogOn);
}

ReportLine emptyLine(ReportFont font = ReportFont::Body, bool bold = false)
{
    return ReportLine{font, bold, {}};
}

ReportText alignedRight(int column, const QString& text, int width = ReportCells::CellWidth)
{
    return {column, ReportCells::rightAligned(text, width), width};
}

ReportLine cellLine(const QStringList& cells, bool bold)
{
    ReportLine line{ReportFont::Body, bold, {}};
    for (int j = 0; j < cells.size(); ++j) {
        line.texts.append(alignedRight(CellColumn(j), ReportCells::pageCell(cells.at(j))));
    }
    return line;
}

} // namespace

// m_pageStarts is declared before m_pagination, so it already exists when countRows() fills it
// during m_pagination's initialization.
UsageReport::UsageReport(const UsageLog& log, const ReportRequest& request)
    : m_log(&log)
    , m_request(request)
    , m_pagination(countRows())
    , m_sums(log.reportSums(request.filter()))
{}

qint64 UsageReport::countRows()
{
    qint64 place = 0;
    m_log->forEachReportRow(m_request.filter(), [&](const SessionRow& row) {
        // Row 0 starts page 1, and every 53rd row from row 48 on starts the next, e.g. rows 48 and
        // 101 start pages 2 and 3.
        if (place == 0 || (place >= ReportPagination::FirstPageRows &&
                           (place - ReportPagination::FirstPageRows) % ReportPagination::PageRows == 0)) {
            m_pageStarts.append(row.key());
        }
        ++place;
    });
    return place;
}

UsageReport UsageReport::readingFrom(const UsageLog& log) const
{
    // The copy keeps the page keys, pagination and sums already counted; only the connection it
    // reads through changes.
    UsageReport report = *this;
    report.m_log = &log;
    return report;
}

QString UsageReport::title() const
{
    return ReportCells::title(m_request.start, m_request.end);
}

ReportPage UsageReport::page(qint64 number) const
{
    ReportPage page;
    page.number = number;
    page.pageCount = m_pagination.pageCount();
    // Three empty footer-font lines form every page's top margin.
    for (int i = 0; i < 3; ++i) {
        page.lines.append(emptyLine(ReportFont::Footer));
    }
    if (number == 1) {
        addTitle(page);
    }
    page.lines.append(cellLine(ReportCells::headings(), true));
    // The heading rule: three spaces and 91 macrons.
    page.lines.append({ReportFont::Body, true, {{1, QStringLiteral("   ") + QString(91, Macron)}}});

    const qint64 rows = m_pagination.rowsOn(number);
    // A page past the last one with rows, such as a summary-only last page, reads nothing.
    if (rows > 0 && number - 1 < m_pageStarts.size()) {
        for (const SessionRow& session : rowsOf(number, rows)) {
            page.lines.append(cellLine(ReportCells::rowCells(session), false));
        }
    }
    if (m_pagination.isLast(number)) {
        addSummary(page);
    }
    for (qint64 i = 0; i < m_pagination.fillerLines(number); ++i) {
        page.lines.append(emptyLine());
    }
    page.lines.append({ReportFont::Footer, false, {{60, page.footer()}}});
    return page;
}

QList<SessionRow> UsageReport::rowsOf(qint64 number, qint64 rows) const
{
    // Only the days from the page's first key to the next page's are read; of those, the rows
    // before the first key and from the next page's on are passed over.
    const SessionKey& first = m_pageStarts.at(number - 1);
    const std::optional<SessionKey> next =
        number < m_pageStarts.size() ? std::optional(m_pageStarts.at(number)) : std::nullopt;
    UsageFilter days = m_request.filter();
    days.from = first.Date;
    // The last page has no next key and reads to the request's end date.
    if (next) {
        days.to = next->Date;
    }
    QList<SessionRow> found;
    m_log->forEachReportRow(days, [&](const SessionRow& row) {
        // Rows of the boundary days that fall outside the page's keys are skipped, and no more
        // than rows are kept.
        if (found.size() < rows && !before(row.key(), first) && (!next || before(row.key(), *next))) {
            found.append(row);
        }
    });
    return found;
}

void UsageReport::addTitle(ReportPage& page) const
{
    page.lines.append({ReportFont::Title, true, {{22, title()}}});
    page.lines.append(emptyLine(ReportFont::Heading, true));
    page.lines.append({ReportFont::Heading, true, {{6, m_request.account}}});
    page.lines.append(emptyLine(ReportFont::Heading, true));
}

void UsageReport::addSummary(ReportPage& page) const
{
    const ReportSums& sums = m_sums;
    page.lines.append(emptyLine());
    page.lines.append({ReportFont::Body, false, {{1, QStringLiteral("     ") + QString(87, Macron)}}});
    const QStringList labels = ReportCells::summaryLabels();
    const QString emptyData = tr("0 MB");
    for (int i = 0; i < 4; ++i) {
        page.lines.append(
            {ReportFont::Body,
             false,
             {alignedRight(18, labels.at(i)), alignedRight(33, ReportCells::summaryTime(sums, i)),
              alignedRight(48, ReportCells::summaryData(sums, i, emptyData))}});
    }
    // The session count's label stands unaligned at column 18; its number is right-aligned in 12
    // columns.
    page.lines.append({ReportFont::Body,
                       false,
                       {{18, tr("# of Sessions")}, alignedRight(33, QString::number(sums.sessions), 12)}});
}

} // namespace taviro
