/*
 * Builds the command line's text tables for people. Each public function collects rows of
 * translated captions and formatted values, converting seconds and bytes to hours and megabytes
 * before formatting. It then hands the rows to aligned, which pads each column to its widest cell.
 * status puts heading lines before its table and a cost line after it. logHeader and logCells
 * return unpadded cells so their caller can align the log block by block.
 */
#include "cli/TableOutput.h"

#include "base/CurrencyAmount.h"
#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "cli/DisplayWidth.h"
#include "cli/MachineValues.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace taviro {

namespace {

QString alignedTable(const QList<QStringList>& rows)
{
    // A fresh widths list per call sizes each table by its own rows only.
    QList<int> widths;
    return TableOutput::aligned(rows, widths);
}

QString timeOf(qint64 seconds)
{
    return timeText(hoursOf(seconds));
}

QString dataOf(qint64 bytes)
{
    return dataText(megabytesOf(bytes));
}

QString dayText(const QDate& date)
{
    // An invalid date gives an empty cell rather than a text for an invalid date.
    return date.isValid() ? shortDateText(date) : QString();
}

QString remainingText(const PeriodFigures& figures)
{
    QStringList parts;
    // Each remaining figure appears only when there is one. A negative figure is shown as the
    // amount passed with its sign flipped, so -1800 seconds reads as "time limit passed by" the
    // time of 1800 seconds. With neither figure the cell is empty; with both they are joined by a
    // comma.
    if (const auto seconds = figures.remainingSeconds()) {
        parts.append(
            *seconds < 0
                ? QCoreApplication::translate("CommandLine", "time limit passed by %1").arg(timeOf(-*seconds))
                : QCoreApplication::translate("CommandLine", "%1 left").arg(timeOf(*seconds)));
    }
    if (const auto bytes = figures.remainingBytes()) {
        parts.append(
            *bytes < 0
                ? QCoreApplication::translate("CommandLine", "data limit passed by %1").arg(dataOf(-*bytes))
                : QCoreApplication::translate("CommandLine", "%1 left").arg(dataOf(*bytes)));
    }
    return parts.join(QStringLiteral(", "));
}

QString costPeriodText(const AccountCosts& costs)
{
    // An invalid start means the costs cover every session; UsageReader::costsOf leaves the dates
    // unset in that case.
    if (!costs.from.isValid()) {
        return QCoreApplication::translate("CommandLine", "all sessions");
    }
    // A period of one day is shown as that single date.
    if (costs.from == costs.to) {
        return dayText(costs.from);
    }
    return QCoreApplication::translate("CommandLine", "%1 to %2").arg(dayText(costs.from), dayText(costs.to));
}

QString costLine(const AccountCosts& costs)
{
    // The total adds the two amounts as shownCurrencyAmount gives them, not the raw doubles.
    return QCoreApplication::translate("CommandLine", "Cost (%1): %2 account, %3 phone, %4 in all.")
               .arg(costPeriodText(costs), currencyText(costs.account), currencyText(costs.phone),
                    currencyText(shownCurrencyAmount(costs.account) + shownCurrencyAmount(costs.phone))) +
           u'\n';
}

QStringList periodLine(const QString& caption, const PeriodFigures& figures)
{
    // Four cells: caption, time, data and what remains of the limits.
    return {caption, timeOf(figures.seconds), dataOf(figures.bytes), remainingText(figures)};
}

QString periodCaption(UsagePeriod period)
{
    switch (period) {
    case UsagePeriod::Session:
        return QCoreApplication::translate("CommandLine", "Session");
    case UsagePeriod::Daily:
        return QCoreApplication::translate("CommandLine", "Today");
    case UsagePeriod::Monthly:
        return QCoreApplication::translate("CommandLine", "Month");
    case UsagePeriod::Total:
        return QCoreApplication::translate("CommandLine", "Total");
    }
    // Reached only for a value outside the enum; it gives an empty caption.
    return {};
}

QString kindCaption(UsageKind kind)
{
    return kind == UsageKind::Time ? QCoreApplication::translate("CommandLine", "time")
                                   : QCoreApplication::translate("CommandLine", "data");
}

} // namespace

QString TableOutput::status(const StatusFigures& status)
{
    QString text;
    // The heading is chosen in order: no recorder, then recording but offline, then online with
    // the session's account, start time and user.
    if (!status.recording) {
        text +=
            QCoreApplication::translate("CommandLine", "Not recording: no Taviro runs for this profile.") +
            u'\n';
    } else if (!status.online) {
        text += QCoreApplication::translate("CommandLine", "Recording, offline.") + u'\n';
    } else {
        text += QCoreApplication::translate("CommandLine", "Online with %1 since %2, user %3.")
                    .arg(status.sessionAccount, longTimeText(status.sessionStart.time()), status.user) +
                u'\n';
    }
    QList<QStringList> rows;
    // False when there are no figures or the account name is empty, as in
    // UsageReader::nothingUsed.
    const bool anyAccount = status.figures && !status.figures->account.isEmpty();
    if (status.session) {
        rows.append(periodLine(QCoreApplication::translate("CommandLine", "Session"), *status.session));
    }
    if (anyAccount) {
        // The account is named separately only when offline, or when it differs (ignoring case)
        // from the session account the heading already named.
        if (!status.online ||
            status.figures->account.compare(status.sessionAccount, Qt::CaseInsensitive) != 0) {
            text += QCoreApplication::translate("CommandLine", "Account %1:").arg(status.figures->account) +
                    u'\n';
        }
        rows.append(periodLine(QCoreApplication::translate("CommandLine", "Today"), status.figures->today));
        rows.append(periodLine(QCoreApplication::translate("CommandLine", "Month from %1")
                                   .arg(dayText(status.figures->month.from)),
                               status.figures->month));
        rows.append(periodLine(QCoreApplication::translate("CommandLine", "Total"), status.figures->total));
    } else {
        text += QCoreApplication::translate("CommandLine", "Nothing has been recorded yet.") + u'\n';
    }
    // The session row and the account rows form one table, so their columns line up together.
    text += alignedTable(rows);
    if (anyAccount) {
        text += costLine(status.figures->costs);
    }
    return text;
}

QString TableOutput::totals(const QList<AccountFigures>& accounts)
{
    // Eight columns: each period caption heads its time column, and the blank cell beside it
    // stands over the data column.
    QList<QStringList> rows{{QCoreApplication::translate("CommandLine", "Account"),
                             QCoreApplication::translate("CommandLine", "Today"), QString(),
                             QCoreApplication::translate("CommandLine", "Month"), QString(),
                             QCoreApplication::translate("CommandLine", "Total"), QString(),
                             QCoreApplication::translate("CommandLine", "Cost")}};
    for (const AccountFigures& figures : accounts) {
        rows.append({figures.account, timeOf(figures.today.seconds), dataOf(figures.today.bytes),
                     timeOf(figures.month.seconds), dataOf(figures.month.bytes),
                     timeOf(figures.total.seconds), dataOf(figures.total.bytes),
                     currencyText(figures.costs.total())});
    }
    return alignedTable(rows);
}

QString TableOutput::accounts(const QList<ListedAccount>& accounts)
{
    QList<QStringList> rows{{QCoreApplication::translate("CommandLine", "Account"),
                             QCoreApplication::translate("CommandLine", "Sessions"),
                             QCoreApplication::translate("CommandLine", "First"),
                             QCoreApplication::translate("CommandLine", "Last"),
                             QCoreApplication::translate("CommandLine", "Cost"),
                             QCoreApplication::translate("CommandLine", "Billing period")}};
    for (const ListedAccount& listed : accounts) {
        const AccountUse& use = listed.use;
        rows.append({use.name, QString::number(use.rows), dayText(use.firstDate), dayText(use.lastDate),
                     currencyText(listed.costs.total()), costPeriodText(listed.costs)});
    }
    return alignedTable(rows);
}

QString TableOutput::aligned(const QList<QStringList>& rows, QList<int>& widths)
{
    // First pass: widths only grow, so widths passed in from earlier blocks are kept unless a cell
    // here is wider. Rows may have different lengths, and a longer row adds columns.
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (widths.size() <= column) {
                widths.append(0);
            }
            widths[column] = std::max(widths[column], displayWidth(row[column]));
        }
    }
    QString text;
    // Second pass: every cell but a row's last is padded to its column width plus two blanks, so
    // lines have no trailing blanks. For a width of 5 and a cell of display width 2, 5 blanks
    // follow the cell.
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            text += row[column];
            if (column + 1 < row.size()) {
                text += QString(widths[column] - displayWidth(row[column]) + 2, u' ');
            }
        }
        text += u'\n';
    }
    return text;
}

QStringList TableOutput::logHeader(bool machineColumn)
{
    QStringList header{QCoreApplication::translate("CommandLine", "Date"),
                       QCoreApplication::translate("CommandLine", "Log on"),
                       QCoreApplication::translate("CommandLine", "Log off"),
                       QCoreApplication::translate("CommandLine", "Time"),
                       QCoreApplication::translate("CommandLine", "Data"),
                       QCoreApplication::translate("CommandLine", "Account"),
                       QCoreApplication::translate("CommandLine", "User")};
    if (machineColumn) {
        header.append(QCoreApplication::translate("CommandLine", "Machine"));
    }
    return header;
}

QStringList TableOutput::logCells(const SessionRow& row, const QString* machine)
{
    // Optional fields give empty cells, so a row without a log-off time or totals still fills
    // seven columns.
    QStringList cells{dayText(row.Date),
                      longTimeText(row.TimeLogOn),
                      row.TimeLogOff ? longTimeText(*row.TimeLogOff) : QString(),
                      row.TotalSessionTime ? timeText(*row.TotalSessionTime) : QString(),
                      row.TotalSessionData ? dataText(*row.TotalSessionData) : QString(),
                      row.ISPName,
                      row.User};
    // The machine cell is added only when a pointer is given, matching logHeader(true).
    if (machine) {
        cells.append(*machine);
    }
    return cells;
}

QString TableOutput::alert(const QString& account, const QList<AlertResult>& results)
{
    QList<QStringList> rows;
    for (const AlertResult& result : results) {
        const bool time = result.threshold.kind == UsageKind::Time;
        // Each row reads like "Month data", the amount used, "of" the threshold, then passed or
        // within. The units follow the threshold's kind.
        rows.append({periodCaption(result.threshold.period) + u' ' + kindCaption(result.threshold.kind),
                     time ? timeOf(result.used) : dataOf(result.used),
                     QCoreApplication::translate("CommandLine", "of %1")
                         .arg(time ? timeOf(result.threshold.amount) : dataOf(result.threshold.amount)),
                     result.passed ? QCoreApplication::translate("CommandLine", "passed")
                                   : QCoreApplication::translate("CommandLine", "within")});
    }
    // The heading comes from anyPassed over all results, not from the rows built above.
    const QString heading = anyPassed(results)
                                ? QCoreApplication::translate("CommandLine", "%1: a limit is passed.")
                                : QCoreApplication::translate("CommandLine", "%1: within every limit.");
    return heading.arg(account) + u'\n' + alignedTable(rows);
}

} // namespace taviro
