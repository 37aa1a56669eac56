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
QString log(const QList<SessionRow>& rows);
QString alert(const QString& account, const QList<AlertResult>& results);
} // namespace JsonOutput

} // namespace taviro
