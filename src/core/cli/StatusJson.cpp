/*
 * Turns the JSON text of a status answer back into StatusFigures. A parse error, a top level that
 * is not an object, or a missing boolean "recording" or "online" gives nothing. Everything else is
 * optional and keeps its default when absent. Counts arrive as seconds and bytes: used and limit
 * figures stay in those units, while remaining amounts and plan amounts go through hoursOf and
 * megabytesOf. readPlans runs last because it reads the month limits from the account figures
 * filled just before it.
 */
#include "cli/StatusJson.h"

#include "base/NumberTexts.h"
#include "cli/MachineValues.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace taviro {

namespace {

// Only a JSON number counts, so a missing key or a string gives nothing. The cast truncates toward
// zero, so 12.7 becomes 12.
std::optional<qint64> numberOrNothing(const QJsonValue& value)
{
    if (!value.isDouble()) {
        return std::nullopt;
    }
    return qint64(value.toDouble());
}

QDate dayOf(const QJsonValue& value)
{
    // A missing or unparsable date becomes an invalid QDate rather than nothing.
    return parseIsoDate(value.toString()).value_or(QDate());
}

// As the limit rules judge it: time is passed below zero, data below zero at two decimals.
RemainingFigures::Remaining remainingOf(const QJsonValue& value, UsageKind kind)
{
    // Without a number the result is a default-constructed Remaining.
    const std::optional<qint64> left = numberOrNothing(value);
    if (!left) {
        return {};
    }
    const double amount = kind == UsageKind::Time ? hoursOf(*left) : megabytesOf(*left);
    // Data is compared after rounding, so -0.004 MB rounds to -0.00 and stays Left, while -0.001
    // hours of time is already Over.
    const bool over = kind == UsageKind::Time ? amount < 0 : roundHalfEven(amount, 2) < 0;
    return {over ? RemainingFigures::State::Over : RemainingFigures::State::Left, amount};
}

// A missing sub-object reads as an empty QJsonObject: used figures become 0 and limits stay empty,
// so "no limit" remains distinct from a zero limit.
PeriodFigures periodOf(const QJsonObject& object, UsagePeriod period)
{
    PeriodFigures figures;
    figures.period = period;
    figures.from = dayOf(object.value(u"from"));
    figures.to = dayOf(object.value(u"to"));
    figures.seconds = numberOrNothing(object.value(u"seconds")).value_or(0);
    figures.bytes = numberOrNothing(object.value(u"bytes")).value_or(0);
    const QJsonObject limit = object.value(u"limit").toObject();
    figures.limitSeconds = numberOrNothing(limit.value(u"seconds"));
    figures.limitBytes = numberOrNothing(limit.value(u"bytes"));
    const QJsonObject remaining = object.value(u"remaining").toObject();
    figures.remainingTime = remainingOf(remaining.value(u"seconds"), UsageKind::Time);
    figures.remainingData = remainingOf(remaining.value(u"bytes"), UsageKind::Data);
    return figures;
}

std::optional<QDate> dayOrNothing(const QJsonValue& value)
{
    // Unlike dayOf, a non-string gives nothing, so a plan's limitDay can be absent instead of
    // invalid.
    return value.isString() ? parseIsoDate(value.toString()) : std::nullopt;
}

// A limit of the month that its use has reached; the answer leaves it to be worked out.
bool limitPassed(std::optional<qint64> limit, qint64 used)
{
    // A limit of zero or less never counts as passed. With a limit of 3600 and 3600 used, it is
    // passed.
    return limit && *limit > 0 && used >= *limit;
}

// The hours of "seconds" and the megabytes of "bytes" in `object`, each where there is one.
void readAmounts(const QJsonObject& object, std::optional<double>& hours, std::optional<double>& megabytes)
{
    if (const std::optional<qint64> seconds = numberOrNothing(object.value(u"seconds"))) {
        hours = hoursOf(*seconds);
    }
    if (const std::optional<qint64> bytes = numberOrNothing(object.value(u"bytes"))) {
        megabytes = megabytesOf(*bytes);
    }
}

// The allowance and the forecast, written only with both plans; a month without limits has no
// allowance.
void readPlans(const QJsonObject& object, StatusFigures& status)
{
    const QJsonValue forecast = object.value(u"forecast");
    // Without a forecast object, both plans are left as the status already had them.
    if (!forecast.isObject()) {
        return;
    }
    MonthPlan time;
    MonthPlan data;
    const QJsonObject expected = forecast.toObject();
    // The JSON holds one tooEarly and one daysLeft, so both plans share them.
    time.tooEarly = data.tooEarly = expected.value(u"tooEarly").toBool();
    readAmounts(expected, time.expected, data.expected);
    const QJsonObject limitDay = expected.value(u"limitDay").toObject();
    time.limitDay = dayOrNothing(limitDay.value(u"seconds"));
    data.limitDay = dayOrNothing(limitDay.value(u"bytes"));
    if (const QJsonValue allowance = object.value(u"allowance"); allowance.isObject()) {
        const QJsonObject share = allowance.toObject();
        time.daysLeft = data.daysLeft = share.value(u"daysLeft").toInt();
        readAmounts(share, time.allowance, data.allowance);
        const QJsonObject today = share.value(u"today").toObject();
        // A missing "today" counts as nothing used today.
        time.usedToday = hoursOf(numberOrNothing(today.value(u"seconds")).value_or(0));
        data.usedToday = megabytesOf(numberOrNothing(today.value(u"bytes")).value_or(0));
    }
    // Relies on readStatusJson filling status.figures before calling this. Without account
    // figures, limitPassed keeps MonthPlan's default.
    if (status.figures) {
        const PeriodFigures& month = status.figures->month;
        time.limitPassed = limitPassed(month.limitSeconds, month.seconds);
        data.limitPassed = limitPassed(month.limitBytes, month.bytes);
    }
    status.timePlan = time;
    status.dataPlan = data;
}

} // namespace

std::optional<StatusFigures> readStatusJson(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    // These two booleans are the only required keys; they mark the text as a status answer.
    if (!object.value(u"recording").isBool() || !object.value(u"online").isBool()) {
        return std::nullopt;
    }
    StatusFigures status;
    status.recording = object.value(u"recording").toBool();
    status.online = object.value(u"online").toBool();
    if (const QJsonValue session = object.value(u"session"); session.isObject()) {
        const QJsonObject running = session.toObject();
        status.session = periodOf(running, UsagePeriod::Session);
        status.sessionStart = QDateTime::fromString(running.value(u"start").toString(), Qt::ISODate);
        status.sessionAccount = running.value(u"account").toString();
        status.user = running.value(u"user").toString();
    }
    // Account figures are read only when "account" is a string, so status.figures stays empty
    // otherwise.
    if (const QJsonValue account = object.value(u"account"); account.isString()) {
        AccountFigures figures;
        figures.account = account.toString();
        // A missing or non-numeric start day falls back to 1.
        figures.startOfMonth = object.value(u"startOfMonth").toInt(1);
        figures.today = periodOf(object.value(u"today").toObject(), UsagePeriod::Daily);
        figures.month = periodOf(object.value(u"month").toObject(), UsagePeriod::Monthly);
        figures.total = periodOf(object.value(u"total").toObject(), UsagePeriod::Total);
        const QJsonObject costs = object.value(u"costs").toObject();
        figures.costs.account = costs.value(u"account").toDouble();
        figures.costs.phone = costs.value(u"phone").toDouble();
        figures.costs.from = dayOf(costs.value(u"from"));
        figures.costs.to = dayOf(costs.value(u"to"));
        status.figures = figures;
    }
    readPlans(object, status);
    return status;
}

} // namespace taviro
