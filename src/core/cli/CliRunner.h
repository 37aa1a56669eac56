#pragma once

#include "cli/CliRequest.h"
#include "cli/LogOutput.h"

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

private:
    QString m_profileFolder;
    const Clock& m_clock;
};

} // namespace taviro
