#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace taviro {

// The values of the command line as programs read and write them: days as ISO 8601, durations in
// whole seconds, data in whole bytes.

// The log keeps hours and megabytes of 1,048,576 bytes; these round them to seconds and bytes.
qint64 secondsOf(double hours);
qint64 bytesOf(double megabytes);
double hoursOf(qint64 seconds);
double megabytesOf(qint64 bytes);

// "2026-12-16" and nothing else; nothing for any other text or a day that does not exist.
std::optional<QDate> parseIsoDate(const QString& text);
// An amount of data: a number with an optional unit B, K/KB/KiB, M/MB/MiB, G/GB/GiB, T/TB/TiB, any
// letter case, counted in 1,024s as the program shows data ("500MB", "1.5G", "2048"). Nothing for
// a negative or malformed amount.
std::optional<qint64> parseDataAmount(const QString& text);
// A duration: "2h", "90m", "45s", "1h30m", "1:30:00", "90:00" or plain seconds ("5400"). Nothing
// for a negative or malformed duration.
std::optional<qint64> parseDuration(const QString& text);

} // namespace taviro
