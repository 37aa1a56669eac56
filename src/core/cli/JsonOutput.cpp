/*
 * Builds the JSON form of the command line's answers. Status, totals, accounts and alert are
 * assembled as `QJsonObject` trees and serialised with indentation by `text`. The log is instead
 * written as raw text: `logBegin`, then `appendLogRow` for each row, then `logEnd`, so rows stream
 * without a whole document in memory; `appendJsonText` does the string escaping. Values that do
 * not exist become null.
 */
#include "cli/JsonOutput.h"

#include "base/NumberTexts.h"
#include "cli/MachineNames.h"
#include "cli/MachineValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace taviro {

namespace {

QJsonValue numberOrNull(const std::optional<qint64>& number)
{
    // Counts are stored as JSON numbers, which `QJsonValue` holds as doubles.
    return number ? QJsonValue(double(*number)) : QJsonValue(QJsonValue::Null);
}

QJsonValue textOrNull(const QString& text)
{
    // Empty text becomes null rather than "".
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

QJsonObject period(const PeriodFigures& figures)
{
    // The limit and remaining parts nest seconds and bytes, each null when that kind has no limit.
    return {
        {QStringLiteral("from"), textOrNull(isoDate(figures.from))},
        {QStringLiteral("to"), textOrNull(isoDate(figures.to))},
        {QStringLiteral("seconds"), double(figures.seconds)},
        {QStringLiteral("bytes"), double(figures.bytes)},
        {QStringLiteral("limit"), QJsonObject{{QStringLiteral("seconds"), numberOrNull(figures.limitSeconds)},
                                              {QStringLiteral("bytes"), numberOrNull(figures.limitBytes)}}},
        {QStringLiteral("remaining"),
         QJsonObject{{QStringLiteral("seconds"), numberOrNull(figures.remainingSeconds())},
                     {QStringLiteral("bytes"), numberOrNull(figures.remainingBytes())}}},
    };
}

// Money as worked out, to a hundredth of a cent, so that no binary fraction shows.
QJsonValue money(double amount)
{
    // For example, 0.123456 becomes 0.1235.
    return roundHalfEven(amount, 4);
}

QJsonObject costs(const AccountCosts& costs)
{
    return {
        {QStringLiteral("account"), money(costs.account)},
        {QStringLiteral("phone"), money(costs.phone)},
        {QStringLiteral("total"), money(costs.total())},
        {QStringLiteral("from"), textOrNull(isoDate(costs.from))},
        {QStringLiteral("to"), textOrNull(isoDate(costs.to))},
    };
}

QJsonObject account(const AccountFigures& figures)
{
    // Besides giving each element of totals, these keys are also copied into the top level of the
    // status answer.
    return {
        {QStringLiteral("account"), textOrNull(figures.account)},
        {QStringLiteral("startOfMonth"), figures.startOfMonth},
        {QStringLiteral("today"), period(figures.today)},
        {QStringLiteral("month"), period(figures.month)},
        {QStringLiteral("total"), period(figures.total)},
        {QStringLiteral("cost"), money(figures.costs.total())},
        {QStringLiteral("costs"), costs(figures.costs)},
    };
}

QJsonValue secondsOrNull(const std::optional<double>& hours)
{
    // Hours are converted to seconds only when present; absent gives null.
    return numberOrNull(hours ? std::optional(secondsOf(*hours)) : std::nullopt);
}

QJsonValue bytesOrNull(const std::optional<double>& megabytes)
{
    return numberOrNull(megabytes ? std::optional(bytesOf(*megabytes)) : std::nullopt);
}

QJsonValue dayOrNull(const std::optional<QDate>& day)
{
    return day ? QJsonValue(isoDate(*day)) : QJsonValue(QJsonValue::Null);
}

// Null when the account's month has no limit of either kind.
QJsonValue allowance(const MonthPlan& time, const MonthPlan& data)
{
    // Otherwise the object always carries both kinds, with the absent kind as null. `daysLeft` is
    // taken from the data plan only.
    if (!time.allowance && !data.allowance) {
        return QJsonValue::Null;
    }
    return QJsonObject{
        {QStringLiteral("daysLeft"), data.daysLeft},
        {QStringLiteral("seconds"), secondsOrNull(time.allowance)},
        {QStringLiteral("bytes"), bytesOrNull(data.allowance)},
        {QStringLiteral("today"), QJsonObject{{QStringLiteral("seconds"), double(secondsOf(time.usedToday))},
                                              {QStringLiteral("bytes"), double(bytesOf(data.usedToday))}}},
    };
}

QJsonObject forecast(const MonthPlan& time, const MonthPlan& data)
{
    // `tooEarly` comes from the data plan only.
    return {
        {QStringLiteral("tooEarly"), data.tooEarly},
        {QStringLiteral("seconds"), secondsOrNull(time.expected)},
        {QStringLiteral("bytes"), bytesOrNull(data.expected)},
        {QStringLiteral("limitDay"), QJsonObject{{QStringLiteral("seconds"), dayOrNull(time.limitDay)},
                                                 {QStringLiteral("bytes"), dayOrNull(data.limitDay)}}},
    };
}

QString text(const QJsonObject& object)
{
    // Indented output; `QJsonObject` writes its keys in sorted order.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

} // namespace

QString JsonOutput::status(const StatusFigures& status)
{
    QJsonValue session = QJsonValue::Null;
    if (status.session) {
        // The session object reuses a period's fields but drops from and to and adds start,
        // account and user.
        QJsonObject object = period(*status.session);
        object.remove(QStringLiteral("from"));
        object.remove(QStringLiteral("to"));
        object.insert(QStringLiteral("start"), isoDateTime(status.sessionStart));
        object.insert(QStringLiteral("account"), status.sessionAccount);
        object.insert(QStringLiteral("user"), status.user);
        session = object;
    }
    QJsonObject object{
        {QStringLiteral("recording"), status.recording},
        {QStringLiteral("online"), status.online},
        {QStringLiteral("session"), session},
    };
    if (status.figures) {
        const QJsonObject figures = account(*status.figures);
        // The figures' keys are spread into the top level, so the status object has account,
        // today, month, total and costs directly beside recording, online and session.
        for (auto it = figures.begin(); it != figures.end(); ++it) {
            object.insert(it.key(), it.value());
        }
    } else {
        // The account key is kept, as null, when there are no figures.
        object.insert(QStringLiteral("account"), QJsonValue::Null);
    }
    // Allowance and forecast need both plans; if either is missing, both are null.
    const bool planned = status.timePlan && status.dataPlan;
    object.insert(QStringLiteral("allowance"),
                  planned ? allowance(*status.timePlan, *status.dataPlan) : QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("forecast"), planned
                                                  ? QJsonValue(forecast(*status.timePlan, *status.dataPlan))
                                                  : QJsonValue(QJsonValue::Null));
    // The shared key appears only while sharing is on, and is null when there is no shared value.
    if (status.sharing) {
        object.insert(QStringLiteral("shared"),
                      status.shared ? QJsonValue(*status.shared) : QJsonValue(QJsonValue::Null));
    }
    return text(object);
}

QString JsonOutput::totals(const QList<AccountFigures>& accounts)
{
    QJsonArray list;
    for (const AccountFigures& figures : accounts) {
        list.append(account(figures));
    }
    return text({{QStringLiteral("accounts"), list}});
}

QString JsonOutput::accounts(const QList<ListedAccount>& accounts)
{
    QJsonArray list;
    for (const ListedAccount& listed : accounts) {
        const AccountUse& use = listed.use;
        list.append(QJsonObject{
            {QStringLiteral("account"), use.name},
            {QStringLiteral("sessions"), double(use.rows)},
            {QStringLiteral("first"), textOrNull(isoDate(use.firstDate))},
            {QStringLiteral("last"), textOrNull(isoDate(use.lastDate))},
            {QStringLiteral("cost"), money(listed.costs.total())},
            {QStringLiteral("costs"), costs(listed.costs)},
        });
    }
    return text({{QStringLiteral("accounts"), list}});
}

QString JsonOutput::logBegin()
{
    // Opens the object and the sessions array with the same four-space indentation the indented
    // writer uses.
    return QStringLiteral("{\n    \"sessions\": [\n");
}

// Keys are written in sorted order (account, bytes, date, end, machine, seconds, start, user),
// matching how `QJsonObject` answers order theirs.
void JsonOutput::appendLogRow(QString& text, const SessionRow& row, bool first, const QString* machine)
{
    const auto appendCount = [&text](const std::optional<qint64>& value) {
        if (value) {
            appendNumber(text, *value);
        } else {
            text += u"null";
        }
    };
    // Only later rows begin with ",\n", so no comma follows the last row.
    text += first ? u"        {\"account\": " : u",\n        {\"account\": ";
    appendJsonText(text, row.ISPName);
    text += u", \"bytes\": ";
    appendCount(row.TotalSessionData ? std::optional(bytesOf(*row.TotalSessionData)) : std::nullopt);
    text += u", \"date\": \"";
    appendIsoDate(text, row.Date);
    text += u"\", \"end\": ";
    // A row with no log-off time gets null for end.
    if (row.TimeLogOff) {
        text += u'"';
        appendRowEnd(text, row);
        text += u'"';
    } else {
        text += u"null";
    }
    if (machine) {
        text += u", \"machine\": ";
        appendJsonText(text, *machine);
    }
    text += u", \"seconds\": ";
    appendCount(row.TotalSessionTime ? std::optional(secondsOf(*row.TotalSessionTime)) : std::nullopt);
    text += u", \"start\": \"";
    appendRowStart(text, row);
    text += u"\", \"user\": ";
    appendJsonText(text, row.User);
    text += u'}';
}

QString JsonOutput::logEnd(bool empty)
{
    // With no rows, the array closes straight after its opening line. Otherwise a newline first
    // ends the last row, whose text has none.
    return empty ? QStringLiteral("    ]\n}\n") : QStringLiteral("\n    ]\n}\n");
}

QString JsonOutput::jsonText(const QString& text)
{
    QString quoted;
    // The two extra characters are the surrounding quotes.
    quoted.reserve(text.size() + 2);
    appendJsonText(quoted, text);
    return quoted;
}

void JsonOutput::appendJsonText(QString& quoted, const QString& text)
{
    quoted += u'"';
    for (const QChar character : text) {
        if (character == u'"' || character == u'\\') {
            quoted += u'\\';
            quoted += character;
        } else if (character.unicode() < 0x20) {
            quoted += QStringLiteral("\\u%1").arg(uint(character.unicode()), 4, 16, QChar(u'0'));
        } else {
            quoted += character;
        }
    }
    quoted += u'"';
}

QString JsonOutput::alert(const QString& account, const QList<AlertResult>& results)
{
    QJsonArray checks;
    for (const AlertResult& result : results) {
        checks.append(QJsonObject{
            {QStringLiteral("period"), periodName(result.threshold.period)},
            {QStringLiteral("kind"), kindName(result.threshold.kind)},
            {QStringLiteral("limit"), double(result.threshold.amount)},
            {QStringLiteral("used"), double(result.used)},
            {QStringLiteral("passed"), result.passed},
        });
    }
    // The top-level `passed` is true when any check passed.
    return text({{QStringLiteral("account"), textOrNull(account)},
                 {QStringLiteral("passed"), anyPassed(results)},
                 {QStringLiteral("checks"), checks}});
}

} // namespace taviro
