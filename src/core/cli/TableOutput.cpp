#include "cli/TableOutput.h"

#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "cli/MachineValues.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace taviro {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// Columns padded to their widest cell, two blanks apart.
QString aligned(const QList<QStringList>& rows)
{
    QList<qsizetype> widths;
    for (const QStringList& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (widths.size() <= column) {
                widths.append(0);
            }
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            line += column + 1 < row.size() ? row[column].leftJustified(widths[column] + 2) : row[column];
        }
        text += line + u'\n';
    }
    return text;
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
    return date.isValid() ? shortDateText(date) : QString();
}

QString remainingText(const PeriodFigures& figures)
{
    QStringList parts;
    if (const auto seconds = figures.remainingSeconds()) {
        parts.append(*seconds < 0 ? tr("time limit passed by %1").arg(timeOf(-*seconds))
                                  : tr("%1 left").arg(timeOf(*seconds)));
    }
    if (const auto bytes = figures.remainingBytes()) {
        parts.append(*bytes < 0 ? tr("data limit passed by %1").arg(dataOf(-*bytes))
                                : tr("%1 left").arg(dataOf(*bytes)));
    }
    return parts.join(QStringLiteral(", "));
}

QStringList periodLine(const QString& caption, const PeriodFigures& figures)
{
    return {caption, timeOf(figures.seconds), dataOf(figures.bytes), remainingText(figures)};
}

QString periodCaption(UsagePeriod period)
{
    switch (period) {
    case UsagePeriod::Session:
        return tr("Session");
    case UsagePeriod::Daily:
        return tr("Today");
    case UsagePeriod::Monthly:
        return tr("Month");
    case UsagePeriod::Total:
        return tr("Total");
    }
    return {};
}

QString kindCaption(UsageKind kind)
{
    return kind == UsageKind::Time ? tr("time") : tr("data");
}

} // namespace

QString TableOutput::status(const StatusFigures& status)
{
    QString text;
    if (!status.recording) {
        text += tr("Not recording: no Taviro runs for this profile.") + u'\n';
    } else if (!status.online) {
        text += tr("Recording, offline.") + u'\n';
    } else {
        text += tr("Online with %1 since %2, user %3.")
                    .arg(status.sessionAccount, longTimeText(status.sessionStart.time()), status.user) +
                u'\n';
    }
    QList<QStringList> rows;
    if (status.session) {
        rows.append(periodLine(tr("Session"), *status.session));
    }
    if (status.figures) {
        if (!status.online ||
            status.figures->account.compare(status.sessionAccount, Qt::CaseInsensitive) != 0) {
            text += tr("Account %1:").arg(status.figures->account) + u'\n';
        }
        rows.append(periodLine(tr("Today"), status.figures->today));
        rows.append(
            periodLine(tr("Month from %1").arg(dayText(status.figures->month.from)), status.figures->month));
        rows.append(periodLine(tr("Total"), status.figures->total));
    } else {
        text += tr("Nothing has been recorded yet.") + u'\n';
    }
    return text + aligned(rows);
}

QString TableOutput::totals(const QList<AccountFigures>& accounts)
{
    QList<QStringList> rows{
        {tr("Account"), tr("Today"), QString(), tr("Month"), QString(), tr("Total"), QString()}};
    for (const AccountFigures& figures : accounts) {
        rows.append({figures.account, timeOf(figures.today.seconds), dataOf(figures.today.bytes),
                     timeOf(figures.month.seconds), dataOf(figures.month.bytes),
                     timeOf(figures.total.seconds), dataOf(figures.total.bytes)});
    }
    return aligned(rows);
}

QString TableOutput::accounts(const QList<AccountUse>& accounts)
{
    QList<QStringList> rows{{tr("Account"), tr("Sessions"), tr("First"), tr("Last")}};
    for (const AccountUse& use : accounts) {
        rows.append({use.name, QString::number(use.rows), dayText(use.firstDate), dayText(use.lastDate)});
    }
    return aligned(rows);
}

QString TableOutput::log(const QList<SessionRow>& rows)
{
    QList<QStringList> table{
        {tr("Date"), tr("Log on"), tr("Log off"), tr("Time"), tr("Data"), tr("Account"), tr("User")}};
    for (const SessionRow& row : rows) {
        table.append({dayText(row.Date), longTimeText(row.TimeLogOn),
                      row.TimeLogOff ? longTimeText(*row.TimeLogOff) : QString(),
                      row.TotalSessionTime ? timeText(*row.TotalSessionTime) : QString(),
                      row.TotalSessionData ? dataText(*row.TotalSessionData) : QString(), row.ISPName,
                      row.User});
    }
    return aligned(table);
}

QString TableOutput::alert(const QString& account, const QList<AlertResult>& results)
{
    QList<QStringList> rows;
    for (const AlertResult& result : results) {
        const bool time = result.threshold.kind == UsageKind::Time;
        rows.append(
            {periodCaption(result.threshold.period) + u' ' + kindCaption(result.threshold.kind),
             time ? timeOf(result.used) : dataOf(result.used),
             tr("of %1").arg(time ? timeOf(result.threshold.amount) : dataOf(result.threshold.amount)),
             result.passed ? tr("passed") : tr("within")});
    }
    const QString heading = anyPassed(results) ? tr("%1: a limit is passed.") : tr("%1: within every limit.");
    return heading.arg(account) + u'\n' + aligned(rows);
}

} // namespace taviro
