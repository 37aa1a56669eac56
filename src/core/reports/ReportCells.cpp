/*
 * Builds the report's cell texts: a title, headings, row cells, summary figures and fixed-width
 * page cells. The HTML export and the pages both call these methods.
 */
#include "reports/ReportCells.h"

#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "reports/UsageQuery.h"

#include <QCoreApplication>

#include <array>

namespace taviro {

namespace {

std::array<std::optional<double>, 2> figuresOf(const ReportSums& sums, int line)
{
    switch (line) {
    case 0:
        return {sums.sumTime, sums.sumData};
    case 1:
        return {sums.averageTime, sums.averageData};
    case 2:
        return {sums.minimumTime, sums.minimumData};
    default:
        return {sums.maximumTime, sums.maximumData};
    }
}

} // namespace

QString ReportCells::title(const QDate& start, const QDate& end)
{
    return QCoreApplication::translate("UsageReport", "Taviro Usage Report: ") + shortDateText(start) +
           QCoreApplication::translate("UsageReport", " to ") + shortDateText(end);
}

QStringList ReportCells::headings()
{
    // These headings are translated in the "HistoryModel" context, not in the report's own
    // context.
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("HistoryModel", text);
    };
    return {tr("Date"),         tr("LogOn Time"),  tr("Session Time"),
            tr("Session Data"), tr("LogOff Time"), tr("User")};
}

QStringList ReportCells::rowCells(const SessionRow& row)
{
    // A missing log-on time, log-off time or figure becomes an empty cell, not a zero.
    return {shortDateText(row.Date),
            row.TimeLogOn.isValid() ? row.TimeLogOn.toString(QStringLiteral("HH:mm:ss")) : QString(),
            row.TotalSessionTime ? timeText(*row.TotalSessionTime) : QString(),
            row.TotalSessionData ? dataText(*row.TotalSessionData) : QString(),
            row.TimeLogOff ? row.TimeLogOff->toString(QStringLiteral("HH:mm:ss")) : QString(),
            row.User};
}

QStringList ReportCells::summaryLabels()
{
    return UsageQuery::calculationNames().mid(0, 4);
}

QString ReportCells::summaryTime(const ReportSums& sums, int line)
{
    // A missing time figure shows as zero time.
    return timeText(figuresOf(sums, line)[0].value_or(0));
}

QString ReportCells::summaryData(const ReportSums& sums, int line, const QString& emptyData)
{
    const std::optional<double> data = figuresOf(sums, line)[1];
    return data ? dataText(*data) : emptyData;
}

QString ReportCells::pageCell(const QString& text, int width)
{
    // A 14-character text becomes its first 11 characters plus "..", 13 in all; 13 or fewer
    // characters pass through unchanged.
    const QString fitted = text.size() > CellWidth ? text.left(CellWidth - 2) + QStringLiteral("..") : text;
    return rightAligned(fitted, width);
}

QString ReportCells::rightAligned(const QString& text, int width)
{
    // A text as wide as the width, or wider, is returned whole and never cut: "42" at width 5
    // gives "   42".
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

} // namespace taviro
