#pragma once

#include "cli/AlertCheck.h"
#include "storage/usagelog/LogFilter.h"

#include <QList>
#include <QString>

namespace taviro {

enum class CliCommand
{
    Status,
    Log,
    Totals,
    Accounts,
    Alert
};

enum class OutputFormat
{
    Table,
    Json,
    Csv
};

// One run of the command line, as read from its arguments.
struct CliRequest
{
    CliCommand command = CliCommand::Status;
    OutputFormat format = OutputFormat::Table;
    // The account asked for with --account (empty: the current one, or every one for totals).
    QString account;
    // The rows of `log`.
    LogFilter filter;
    // `alert`'s thresholds; `status --alert` tests the account's own limits.
    QList<AlertThreshold> thresholds;
    bool alert = false;
    // `accounts --names`: the names alone, one a line.
    bool namesOnly = false;
    // `log --shared`, `totals --shared`: every machine's rows from the shared log.
    bool shared = false;
};

// What the run printed and how it ended: 0 done (no limit passed), 1 a limit passed, 2 bad
// input (an unknown account, a malformed date or amount), 3 the usage log could not be read.
struct CliOutcome
{
    enum ExitStatus
    {
        Done = 0,
        LimitPassed = 1,
        BadInput = 2,
        Unreadable = 3
    };

    int exitStatus = Done;
    QString output;
    QString errors;
};

} // namespace taviro
