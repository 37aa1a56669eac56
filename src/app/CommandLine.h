#pragma once

#include "cli/CliRequest.h"

#include <QStringList>

#include <optional>

namespace taviro {

// What the command line's words ask for: a request, a help text to print, or an error.
struct ParsedCommandLine
{
    std::optional<CliRequest> request;
    // `--help` after a command: that command's usage.
    QString help;
    // One line saying what is wrong (exit status 2), and the hint that follows it.
    QString error;
    QString hint;
};

// The command line's words: `taviro status|log|totals|accounts|alert [options]`. One table of
// options both parses the arguments and writes each command's help, so the two cannot differ.
class CommandLine
{
public:
    // True when the word names a command of the command line.
    static bool isCommand(const QString& word);
    // True when the word is an option of some command ("--json", "--account=X").
    static bool isCommandOption(const QString& word);
    // arguments[0] is the program, arguments[1] the command.
    static ParsedCommandLine parse(const QStringList& arguments);
    // Every command with its options, or one command's.
    static QString usage();
    static QString usage(CliCommand command);
};

} // namespace taviro
