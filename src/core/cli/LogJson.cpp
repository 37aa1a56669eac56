/*
 * Reads back the JSON log written by `JsonOutput`, rebuilding one `SessionRow` per entry of its
 * sessions array. Seconds and bytes are converted back to hours and megabytes. The whole read
 * fails if the text does not parse, if sessions is not an array, or if any entry lacks a valid
 * start.
 */
#include "cli/LogJson.h"

#include "cli/MachineValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace taviro {

namespace {

std::optional<SessionRow> rowOf(const QJsonObject& object)
{
    // The start is required and gives both the row's date and its log-on time.
    const QDateTime start = QDateTime::fromString(object.value(u"start").toString(), Qt::ISODate);
    if (!start.isValid()) {
        return std::nullopt;
    }
    SessionRow row;
    row.Date = start.date();
    row.TimeLogOn = start.time();
    if (const QJsonValue seconds = object.value(u"seconds"); seconds.isDouble()) {
        // Only numeric values count; a null leaves the field unset, and a fractional number is
        // truncated by the integer cast.
        row.TotalSessionTime = hoursOf(qint64(seconds.toDouble()));
    }
    if (const QJsonValue bytes = object.value(u"bytes"); bytes.isDouble()) {
        row.TotalSessionData = megabytesOf(qint64(bytes.toDouble()));
    }
    // Only the time part of the end is kept; an end that does not parse as an ISO date-time leaves
    // the log-off time unset. A machine key, if present, is ignored.
    if (const QJsonValue end = object.value(u"end"); end.isString()) {
        const QDateTime moment = QDateTime::fromString(end.toString(), Qt::ISODate);
        if (moment.isValid()) {
            row.TimeLogOff = moment.time();
        }
    }
    row.ISPName = object.value(u"account").toString();
    row.User = object.value(u"user").toString();
    return row;
}

} // namespace

std::optional<QList<SessionRow>> readLogJson(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.object().value(u"sessions").isArray()) {
        return std::nullopt;
    }
    QList<SessionRow> rows;
    for (const QJsonValue value : document.object().value(u"sessions").toArray()) {
        const std::optional<SessionRow> row = rowOf(value.toObject());
        // One bad entry rejects the whole log rather than skipping that entry.
        if (!row) {
            return std::nullopt;
        }
        rows.append(*row);
    }
    return rows;
}

} // namespace taviro
