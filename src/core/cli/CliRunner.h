#pragma once

#include "cli/AccountFigures.h"
#include "cli/CliRequest.h"
#include "cli/ListedAccount.h"
#include "cli/LogOutput.h"
#include "cli/StatusFigures.h"

namespace taviro {

class Clock;

// Runs one request of the command line against a profile folder, read-only, and shapes the answer
// in the format asked for. Never writes to the profile and never throws.
class CliRunner
{
public:
    CliRunner(const QString& profileFolder, const Clock& clock);

    // The answer goes to write as it is made (a log of any size is never held whole); without
    // write it comes back in the outcome's output.
    CliOutcome run(const CliRequest& request, const LogOutput::Write& write = {}) const;

    // The answers of status, totals and accounts in format, as they are printed.
    static QString statusText(const StatusFigures& status, OutputFormat format);
    // The exit status of `status --alert`: whether a limit of the account is passed.
    static int alertExit(const StatusFigures& status);
    static QString totalsText(const QList<AccountFigures>& accounts, OutputFormat format);
    static QString accountsText(const QList<ListedAccount>& accounts, OutputFormat format);
    // `accounts --names`.
    static QString namesText(const QStringList& names);

private:
    QString m_profileFolder;
    const Clock& m_clock;
};

} // namespace taviro
