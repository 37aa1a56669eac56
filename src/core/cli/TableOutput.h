#pragma once

#include "cli/AlertCheck.h"
#include "cli/ListedAccount.h"
#include "cli/StatusFigures.h"
#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace taviro {

// The command line's answers for people, in the program's own value formats (h:mm:ss, data with
// its unit, the locale's dates and times) and translated captions.
namespace TableOutput {
QString status(const StatusFigures& status);
QString totals(const QList<AccountFigures>& accounts);
QString accounts(const QList<ListedAccount>& accounts);
// The log's header and a row's cells, which LogOutput aligns block by block.
// With machineColumn, a last column of the machine (the shared log's rows).
QStringList logHeader(bool machineColumn = false);
QStringList logCells(const SessionRow& row, const QString* machine = nullptr);
// Lines of cells with each column padded to its widest cell by display width (a wide character
// takes two columns), two blanks apart; widths are those of earlier lines, widened as needed.
QString aligned(const QList<QStringList>& rows, QList<int>& widths);
QString alert(const QString& account, const QList<AlertResult>& results);
} // namespace TableOutput

} // namespace taviro
