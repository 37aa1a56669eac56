#pragma once

#include "cli/AlertCheck.h"
#include "cli/ListedAccount.h"
#include "cli/StatusFigures.h"
#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QString>

namespace taviro {

// The command line's answers for programs, in the form docs/command-line-json.md describes: ISO
// 8601 days and times, durations in seconds, data in bytes, null where a value does not exist.
namespace JsonOutput {
QString status(const StatusFigures& status);
QString totals(const QList<AccountFigures>& accounts);
QString accounts(const QList<ListedAccount>& accounts);
// The log as it is read: its opening, each row (first: no comma before it) and its end.
QString logBegin();
// With a machine, the row carries "machine" (the shared log's rows).
void appendLogRow(QString& text, const SessionRow& row, bool first, const QString* machine = nullptr);
QString logEnd(bool empty);
// A JSON string of text, quoted and escaped.
QString jsonText(const QString& text);
void appendJsonText(QString& quoted, const QString& text);
QString alert(const QString& account, const QList<AlertResult>& results);
} // namespace JsonOutput

} // namespace taviro
