/*
 * Builds the CSV form of the command line's answers. Status, totals, accounts and alert are
 * assembled as lists of string rows, with the header first, and passed to `lines`, which quotes
 * each field where needed and ends every line with CRLF. A log is written differently: `logHeader`
 * once, then `appendLogLine` appends each row straight into the caller's buffer, so no row list is
 * held. Values absent from the figures become empty fields, and every row carries as many fields
 * as its header.
 */
#include "cli/CsvOutput.h"

#include "base/NumberTexts.h"
#include "cli/MachineNames.h"
#include "cli/MachineValues.h"

#include <QStringList>

namespace taviro {

namespace {

// A field needs quoting if it holds a comma, a double quote, CR or LF; any other text is written
// bare.
bool needsQuotes(const QString& value)
{
    return value.contains(u',') || value.contains(u'"') || value.contains(u'\n') || value.contains(u'\r');
}

// Inner quotes are doubled, then the whole field is quoted: `a"b,c` becomes `"a""b,c"`.
QString field(const QString& value)
{
    if (!needsQuotes(value)) {
        return value;
    }
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void appendField(QString& text, const QString& value)
{
    if (needsQuotes(value)) {
        text += field(value);
    } else {
        text += value;
    }
}

// An absent value, such as a period with no limit, gives an empty field.
QString number(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QString();
}

QString boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString money(double amount)
{
    // Rounded half-even to four decimals, then printed with up to fifteen significant digits and
    // no trailing zeros: 1.23456 becomes "1.2346", and 2.5 stays "2.5".
    return QString::number(roundHalfEven(amount, 4), 'g', 15);
}

// The account's costs, at the end of each of its rows.
const QStringList CostHeader{QStringLiteral("cost"), QStringLiteral("account_cost"),
                             QStringLiteral("phone_cost"), QStringLiteral("cost_from"),
                             QStringLiteral("cost_to")};

QStringList costFields(const AccountCosts& costs)
{
    // The order must match `CostHeader`.
    return {money(costs.total()), money(costs.account), money(costs.phone), isoDate(costs.from),
            isoDate(costs.to)};
}

QString lines(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& value : row) {
            fields.append(field(value));
        }
        // Every row ends with CRLF, the last one included.
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return text;
}

const QStringList PeriodHeader{QStringLiteral("account"),
                               QStringLiteral("period"),
                               QStringLiteral("from"),
                               QStringLiteral("to"),
                               QStringLiteral("seconds"),
                               QStringLiteral("bytes"),
                               QStringLiteral("limit_seconds"),
                               QStringLiteral("limit_bytes"),
                               QStringLiteral("remaining_seconds"),
                               QStringLiteral("remaining_bytes")};

QStringList periodRow(const QString& account, const PeriodFigures& figures)
{
    // The order must match `PeriodHeader`.
    return {account,
            periodName(figures.period),
            isoDate(figures.from),
            isoDate(figures.to),
            QString::number(figures.seconds),
            QString::number(figures.bytes),
            number(figures.limitSeconds),
            number(figures.limitBytes),
            number(figures.remainingSeconds()),
            number(figures.remainingBytes())};
}

} // namespace

QString CsvOutput::status(const StatusFigures& status)
{
    // One row per period, each led by the recorder's state, so that a program can pick a period.
    QList<QStringList> rows{QStringList{QStringLiteral("recording"), QStringLiteral("online"),
                                        QStringLiteral("session_start"), QStringLiteral("user")} +
                            PeriodHeader + CostHeader};
    const QStringList state{boolean(status.recording), boolean(status.online),
                            isoDateTime(status.sessionStart), status.user};
    // Names are compared without regard to case.
    const bool sessionOfShownAccount =
        status.figures && status.figures->account.compare(status.sessionAccount, Qt::CaseInsensitive) == 0;
    if (status.session) {
        // The session row gets the account's costs only when the session belongs to the shown
        // account; otherwise it gets as many empty cells as `CostHeader` has names, so the columns
        // stay aligned.
        const QStringList costs = sessionOfShownAccount ? costFields(status.figures->costs)
                                                        : QStringList(CostHeader.size(), QString());
        // The session row comes before the period rows.
        rows.append(state + periodRow(status.sessionAccount, *status.session) + costs);
    }
    // With neither a session nor figures, only the header is written.
    if (status.figures) {
        for (const PeriodFigures* period :
             {&status.figures->today, &status.figures->month, &status.figures->total}) {
            rows.append(state + periodRow(status.figures->account, *period) +
                        costFields(status.figures->costs));
        }
    }
    return lines(rows);
}

QString CsvOutput::totals(const QList<AccountFigures>& accounts)
{
    QList<QStringList> rows{PeriodHeader + CostHeader};
    for (const AccountFigures& figures : accounts) {
        // Each account gives three rows, in the order today, month, total.
        for (const PeriodFigures* period : {&figures.today, &figures.month, &figures.total}) {
            rows.append(periodRow(figures.account, *period) + costFields(figures.costs));
        }
    }
    return lines(rows);
}

QString CsvOutput::accounts(const QList<ListedAccount>& accounts)
{
    QList<QStringList> rows{QStringList{QStringLiteral("account"), QStringLiteral("sessions"),
                                        QStringLiteral("first"), QStringLiteral("last")} +
                            CostHeader};
    for (const ListedAccount& listed : accounts) {
        const AccountUse& use = listed.use;
        rows.append(
            QStringList{use.name, QString::number(use.rows), isoDate(use.firstDate), isoDate(use.lastDate)} +
            costFields(listed.costs));
    }
    return lines(rows);
}

QString CsvOutput::logHeader(bool machineColumn)
{
    QStringList names{QStringLiteral("date"),    QStringLiteral("start"), QStringLiteral("end"),
                      QStringLiteral("seconds"), QStringLiteral("bytes"), QStringLiteral("account"),
                      QStringLiteral("user")};
    if (machineColumn) {
        names.append(QStringLiteral("machine"));
    }
    // Passed through `lines` so the header also ends in CRLF and matches the rows `appendLogLine`
    // writes.
    return lines({names});
}

void CsvOutput::appendLogLine(QString& text, const SessionRow& row, const QString* machine)
{
    appendIsoDate(text, row.Date);
    text += u',';
    appendRowStart(text, row);
    text += u',';
    appendRowEnd(text, row);
    text += u',';
    // A missing duration or data amount leaves an empty field between its commas.
    if (row.TotalSessionTime) {
        appendNumber(text, secondsOf(*row.TotalSessionTime));
    }
    text += u',';
    if (row.TotalSessionData) {
        appendNumber(text, bytesOf(*row.TotalSessionData));
    }
    text += u',';
    // Account and user are quoted only when they need it.
    appendField(text, row.ISPName);
    text += u',';
    appendField(text, row.User);
    // Whether a machine is passed must match the `machineColumn` chosen for `logHeader`, or the
    // rows and the header differ in length.
    if (machine) {
        text += u',';
        appendField(text, *machine);
    }
    text += u"\r\n";
}

QString CsvOutput::alert(const QString& account, const QList<AlertResult>& results)
{
    QList<QStringList> rows{{QStringLiteral("account"), QStringLiteral("period"), QStringLiteral("kind"),
                             QStringLiteral("limit"), QStringLiteral("used"), QStringLiteral("passed")}};
    for (const AlertResult& result : results) {
        // One row per check, each repeating the account.
        rows.append({account, periodName(result.threshold.period), kindName(result.threshold.kind),
                     QString::number(result.threshold.amount), QString::number(result.used),
                     boolean(result.passed)});
    }
    return lines(rows);
}

} // namespace taviro
