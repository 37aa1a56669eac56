#pragma once

#include "cli/AlertCheck.h"
#include "cli/ListedAccount.h"
#include "cli/StatusFigures.h"
#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QString>

namespace taviro {

// The command line's answers for people, in the program's own value formats (h:mm:ss, data with
// its unit, the locale's dates and times) and translated captions.
namespace TableOutput {
QString status(const StatusFigures& status);
QString totals(const QList<AccountFigures>& accounts);
QString accounts(const QList<ListedAccount>& accounts);
QString log(const QList<SessionRow>& rows);
QString alert(const QString& account, const QList<AlertResult>& results);
} // namespace TableOutput

} // namespace taviro
