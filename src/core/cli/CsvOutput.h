#pragma once

#include "cli/AlertCheck.h"
#include "cli/ListedAccount.h"
#include "cli/StatusFigures.h"
#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QString>

namespace taviro {

// The command line's answers as CSV (RFC 4180: a header row, commas, quotes where a field needs
// them, CRLF line ends) in the same machine units as the JSON.
namespace CsvOutput {
QString status(const StatusFigures& status);
QString totals(const QList<AccountFigures>& accounts);
QString accounts(const QList<ListedAccount>& accounts);
// The log's header line and one row's line, written as the rows are read.
// With machineColumn, a last column "machine" (the shared log's rows).
QString logHeader(bool machineColumn = false);
// Appends the row's line to text.
void appendLogLine(QString& text, const SessionRow& row, const QString* machine = nullptr);
QString alert(const QString& account, const QList<AlertResult>& results);
} // namespace CsvOutput

} // namespace taviro
