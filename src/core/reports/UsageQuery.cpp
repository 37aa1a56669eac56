/*
 * Answers one query. The dates are put in order, and the field decides the log column and whether
 * values are taken per session, day or month. The log's aggregate gives the sum, count, minimum
 * and maximum, and the calculation picks one figure and formats it as time or data text.
 */
#include "reports/UsageQuery.h"

#include "base/FigureTexts.h"
#include "storage/usagelog/UsageLog.h"

#include <QCoreApplication>

#include <utility>

namespace taviro {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("UsageQuery", text);
}

bool isTimeField(QueryField field)
{
    return field == QueryField::SessionTime || field == QueryField::DailyTime ||
           field == QueryField::MonthlyTime;
}

UsageGrouping groupingOf(QueryField field)
{
    switch (field) {
    case QueryField::SessionTime:
    case QueryField::SessionData:
        return UsageGrouping::Session;
    case QueryField::DailyTime:
    case QueryField::DailyData:
        return UsageGrouping::Day;
    case QueryField::MonthlyTime:
    case QueryField::MonthlyData:
        return UsageGrouping::Month;
    }
    // Reached only with a value outside the enum.
    return UsageGrouping::Session;
}

double averageOf(const UsageAggregate& values, UsageGrouping grouping, qint64 days)
{
    // No matching values give 0 for every grouping, which also avoids a division by zero.
    if (values.count == 0) {
        return 0;
    }
    switch (grouping) {
    case UsageGrouping::Session:
        return values.sum / double(values.count);
    case UsageGrouping::Day:
        // Spread over every day of the range, used or not, e.g. 10 hours over 5 days give 2.
        return values.sum / double(days);
    case UsageGrouping::Month:
        // Each 31 days of the range count as one month, e.g. over 62 days a sum of 40 averages 20.
        return values.sum / (double(days) / 31.0);
    }
    return 0;
}

} // namespace

QStringList UsageQuery::calculationNames()
{
    return {tr("Sum"), tr("Average"), tr("Minimum"), tr("Maximum"), tr("# of sessions, days or months")};
}

QStringList UsageQuery::fieldNames()
{
    return {tr("Session Time"), tr("Daily Time"), tr("Monthly Time"),
            tr("Session Data"), tr("Daily Data"), tr("Monthly Data")};
}

QString UsageQuery::allEntry()
{
    return tr("(all)");
}

QueryAnswer UsageQuery::calculate(const UsageLog& log, const QueryRequest& request)
{
    QDate start = request.start;
    QDate end = request.end;
    if (end < start) {
        // Dates given backwards are swapped, so the query covers the same range either way.
        std::swap(start, end);
    }
    // Counts both ends: the 1st to the 31st give 31 days.
    const qint64 days = start.daysTo(end) + 1;
    const UsageGrouping grouping = groupingOf(request.field);
    const UsageColumn column = isTimeField(request.field) ? UsageColumn::Time : UsageColumn::Data;
    const UsageAggregate values =
        log.aggregate(UsageFilter{start, end, request.account, request.user}, column, grouping);

    QueryAnswer answer;
    answer.count = values.count;
    switch (request.calculation) {
    case QueryCalculation::Sum:
        answer.figure = values.sum;
        break;
    case QueryCalculation::Average:
        answer.figure = averageOf(values, grouping, days);
        break;
    case QueryCalculation::Minimum:
        answer.figure = values.minimum;
        break;
    case QueryCalculation::Maximum:
        answer.figure = values.maximum;
        break;
    case QueryCalculation::Count:
        // The count is shown as a plain number, not as time or data, so it returns before the
        // formatting below.
        answer.figure = double(values.count);
        answer.text = QString::number(values.count);
        return answer;
    }
    answer.text = column == UsageColumn::Time ? timeText(answer.figure) : dataText(answer.figure);
    return answer;
}

} // namespace taviro
