#pragma once

#include "cli/CliRequest.h"

#include <QStringList>

#include <optional>

namespace taviro {

// The command line's words: `taviro status|log|totals|accounts|alert [options]`. Reads the
// arguments into a request, or says what is wrong with them.
class CommandLine
{
public:
    // True when the first argument names a command of the command line.
    static bool isCommand(const QStringList& arguments);
    // The request, or nothing with the message in `error` (exit status 2).
    static std::optional<CliRequest> parse(const QStringList& arguments, QString& error);
    static QString usage();
};

} // namespace taviro
