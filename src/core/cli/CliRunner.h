#pragma once

#include "cli/CliRequest.h"

namespace taviro {

class Clock;

// Runs one request of the command line against a profile folder, read-only, and shapes the answer
// in the format asked for. Never writes to the profile and never throws.
class CliRunner
{
public:
    CliRunner(const QString& profileFolder, const Clock& clock);

    CliOutcome run(const CliRequest& request) const;

private:
    QString m_profileFolder;
    const Clock& m_clock;
};

} // namespace taviro
