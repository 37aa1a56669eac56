/*
 * Turns the program's arguments into a request for one of five commands, or into help text, or
 * into an error with a hint. Two constant tables drive everything: Commands names each command,
 * and Options gives each option a bitmask of the commands it applies to, built with bitOf, so
 * parsing, the help texts and the error messages all read the same data. parse finds the command
 * in the second argument and answers --help before anything else. readOptions then gathers the
 * words into a map by option name, and requestOf checks combinations and converts values. Both
 * throw Failure, which parse turns into parsed.error plus a hint naming the command.
 */
#include "CommandLine.h"

#include "cli/MachineValues.h"

#include <QCoreApplication>
#include <QMap>

#include <array>

namespace taviro {

namespace {

// Uses the "CommandLine" context, the same one the QT_TRANSLATE_NOOP markers in the tables use, so
// the marked texts are found when they pass through here.
QString tr(const char* text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// One bit per command, taken from the enum's value: a command whose value is 2 gives 4. This
// relies on every value being smaller than the width of unsigned.
constexpr unsigned bitOf(CliCommand command)
{
    return 1U << unsigned(command);
}

struct NamedCommand
{
    const char* name;
    CliCommand command;
    const char* summary;
};
// This order is the order of the commands in usage() and in the lists commandsOf builds. commandOf
// falls back to the first entry.
constexpr std::array Commands{
    NamedCommand{"status", CliCommand::Status,
                 QT_TRANSLATE_NOOP("CommandLine", "whether Taviro records, the running session, today, the "
                                                  "month and all time of the account")},
    NamedCommand{"log", CliCommand::Log, QT_TRANSLATE_NOOP("CommandLine", "the sessions, oldest first")},
    NamedCommand{"totals", CliCommand::Totals,
                 QT_TRANSLATE_NOOP("CommandLine", "today, the month and all time of every account")},
    NamedCommand{"accounts", CliCommand::Accounts,
                 QT_TRANSLATE_NOOP("CommandLine", "the accounts of the usage log with their costs")},
    NamedCommand{"alert", CliCommand::Alert,
                 QT_TRANSLATE_NOOP("CommandLine", "exit status 1 when a limit is passed (the options' "
                                                  "limits, else the account's own)")}};

constexpr unsigned EveryCommand = bitOf(CliCommand::Status) | bitOf(CliCommand::Log) |
                                  bitOf(CliCommand::Totals) | bitOf(CliCommand::Accounts) |
                                  bitOf(CliCommand::Alert);
// Every command but accounts, so --account applies to status, log, totals and alert.
constexpr unsigned AccountCommands = EveryCommand & ~bitOf(CliCommand::Accounts);

// The limit an option of `alert` sets; none for the other options.
struct Threshold
{
    // False for every option that sets no limit; period and kind are then never read.
    bool isThreshold = false;
    UsagePeriod period = UsagePeriod::Session;
    UsageKind kind = UsageKind::Time;
};
constexpr Threshold threshold(UsagePeriod period, UsageKind kind)
{
    return {true, period, kind};
}

struct OptionSpec
{
    // Written without dashes; it is compared with what splitOption leaves after them.
    const char* name;
    // Empty for an option that takes no value.
    const char* valueName;
    const char* description;
    unsigned commands;
    Threshold limit{};
};
// The order of the help lines and of request.thresholds follows this table. Each limit option
// applies only to alert.
constexpr std::array Options{
    OptionSpec{"json", "", QT_TRANSLATE_NOOP("CommandLine", "Answer in JSON."), EveryCommand},
    OptionSpec{"csv", "", QT_TRANSLATE_NOOP("CommandLine", "Answer in CSV with a header row."), EveryCommand},
    OptionSpec{"account", "name",
               QT_TRANSLATE_NOOP("CommandLine",
                                 "The account, in any letter case (default: the running session's, else "
                                 "the one used last; totals: every account)."),
               AccountCommands},
    OptionSpec{"user", "name", QT_TRANSLATE_NOOP("CommandLine", "Only this user's sessions."),
               bitOf(CliCommand::Log)},
    OptionSpec{"from", "YYYY-MM-DD", QT_TRANSLATE_NOOP("CommandLine", "From this day on."),
               bitOf(CliCommand::Log)},
    OptionSpec{"to", "YYYY-MM-DD", QT_TRANSLATE_NOOP("CommandLine", "Up to and including this day."),
               bitOf(CliCommand::Log)},
    OptionSpec{"shared", "",
               QT_TRANSLATE_NOOP("CommandLine", "Every machine's sessions from the shared log (the setting "
                                                "SharedLog; /usr/share/doc/taviro-recorder/shared-log.md)."),
               bitOf(CliCommand::Log) | bitOf(CliCommand::Totals)},
    OptionSpec{"names", "",
               QT_TRANSLATE_NOOP("CommandLine", "Only the names, one a line, for scripts and completion."),
               bitOf(CliCommand::Accounts)},
    OptionSpec{"alert", "",
               QT_TRANSLATE_NOOP("CommandLine", "Exit status 1 when a limit of the account is passed."),
               bitOf(CliCommand::Status)},
    OptionSpec{"session-time", "duration",
               QT_TRANSLATE_NOOP("CommandLine", "A time limit of the session (2h, 90m, 1:30:00)."),
               bitOf(CliCommand::Alert), threshold(UsagePeriod::Session, UsageKind::Time)},
    OptionSpec{"session-data", "amount",
               QT_TRANSLATE_NOOP("CommandLine", "A data limit of the session (500MB, 1.5GB)."),
               bitOf(CliCommand::Alert), threshold(UsagePeriod::Session, UsageKind::Data)},
    OptionSpec{"daily-time", "duration", QT_TRANSLATE_NOOP("CommandLine", "A time limit of the day."),
               bitOf(CliCommand::Alert), threshold(UsagePeriod::Daily, UsageKind::Time)},
    OptionSpec{"daily-data", "amount", QT_TRANSLATE_NOOP("CommandLine", "A data limit of the day."),
               bitOf(CliCommand::Alert), threshold(UsagePeriod::Daily, UsageKind::Data)},
    OptionSpec{"monthly-time", "duration",
               QT_TRANSLATE_NOOP("CommandLine", "A time limit of the account's month."),
               bitOf(CliCommand::Alert), threshold(UsagePeriod::Monthly, UsageKind::Time)},
    OptionSpec{"monthly-data", "amount",
               QT_TRANSLATE_NOOP("CommandLine", "A data limit of the account's month."),
               bitOf(CliCommand::Alert), threshold(UsagePeriod::Monthly, UsageKind::Data)},
    OptionSpec{"total-time", "duration", QT_TRANSLATE_NOOP("CommandLine", "A time limit of all time."),
               bitOf(CliCommand::Alert), threshold(UsagePeriod::Total, UsageKind::Time)},
    OptionSpec{"total-data", "amount", QT_TRANSLATE_NOOP("CommandLine", "A data limit of all time."),
               bitOf(CliCommand::Alert), threshold(UsagePeriod::Total, UsageKind::Data)},
};

// An exact, case-sensitive match, so "Status" is no command; returns nullptr when no name matches.
const NamedCommand* commandNamed(const QString& word)
{
    for (const NamedCommand& named : Commands) {
        if (word == QLatin1StringView(named.name)) {
            return &named;
        }
    }
    return nullptr;
}

// A command missing from the table gets the first entry.
const NamedCommand& commandOf(CliCommand command)
{
    for (const NamedCommand& named : Commands) {
        if (named.command == command) {
            return named;
        }
    }
    return Commands.front();
}

const OptionSpec* optionNamed(const QString& name)
{
    for (const OptionSpec& option : Options) {
        if (name == QLatin1StringView(option.name)) {
            return &option;
        }
    }
    return nullptr;
}

// "--account=Home ISP" as ("account", "Home ISP"); a word that is no option gives an empty name.
std::pair<QString, std::optional<QString>> splitOption(const QString& word)
{
    // A lone "-" or a word without a leading dash yields an empty name. "--" passes this test but
    // also leaves an empty name after its dashes are cut, so it is rejected as well.
    if (!word.startsWith(u'-') || word.size() < 2) {
        return {};
    }
    // One dash is accepted too, so "-json" reads as "--json" and "-h" as "h". Only the first '='
    // splits, so "--account=a=b" gives the value "a=b".
    QString name = word.mid(word.startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    if (equals < 0) {
        return {name, std::nullopt};
    }
    return {name.left(equals), name.mid(equals + 1)};
}

// Names in table order: the Log and Totals bits together give "log, totals".
QString commandsOf(unsigned commands)
{
    QStringList names;
    for (const NamedCommand& named : Commands) {
        if ((commands & bitOf(named.command)) != 0) {
            names.append(QLatin1StringView(named.name));
        }
    }
    return names.join(QStringLiteral(", "));
}

// One line for each option that applies to any of `commands`, with its form padded to 27
// characters. With sayWhere, an option limited to some commands is prefixed with them, for example
// "log: From this day on.".
QString optionLines(unsigned commands, bool sayWhere)
{
    QStringList lines;
    for (const OptionSpec& option : Options) {
        if ((option.commands & commands) == 0) {
            continue;
        }
        QString form = QStringLiteral("  --") + QLatin1StringView(option.name);
        // An empty valueName marks an option that takes no value.
        if (*option.valueName != '\0') {
            form += QStringLiteral(" <") + QLatin1StringView(option.valueName) + u'>';
        }
        QString description = tr(option.description);
        if (sayWhere && option.commands != EveryCommand) {
            description = commandsOf(option.commands) + QStringLiteral(": ") + description;
        }
        lines.append(form.leftJustified(27) + u' ' + description);
    }
    return lines.join(u'\n') + u'\n';
}

// Thrown by the helpers below and caught only in parse, which shows its message.
struct Failure
{
    QString message;
};

// An option that was not given yields an invalid QDate, and bad text throws, so nullopt never
// comes back and callers dereference the result directly.
std::optional<QDate> dateValue(const QMap<QString, QString>& values, const QString& name)
{
    if (!values.contains(name)) {
        return QDate();
    }
    const QString text = values.value(name);
    if (const std::optional<QDate> date = parseIsoDate(text)) {
        return date;
    }
    throw Failure{
        tr("--%1: \"%2\" is not a date; write it as YYYY-MM-DD, for example 2026-12-01.").arg(name, text)};
}

// The option's kind chooses the parser: a time limit reads "90m", a data limit reads "500MB".
qint64 thresholdValue(const OptionSpec& option, const QString& text)
{
    const bool time = option.limit.kind == UsageKind::Time;
    if (const std::optional<qint64> amount = time ? parseDuration(text) : parseDataAmount(text)) {
        return *amount;
    }
    const QString name = QLatin1StringView(option.name);
    throw Failure{
        time
            ? tr("--%1: \"%2\" is not a duration; write for example 2h, 90m or 1:30:00.").arg(name, text)
            : tr("--%1: \"%2\" is not an amount of data; write for example 500MB or 1.5GB.").arg(name, text)};
}

// The options given after the command, by name; throws Failure for an unknown option, one that
// does not apply to the command, a missing value or a stray word.
QMap<QString, QString> readOptions(const QStringList& words, const NamedCommand& command)
{
    // A repeated option overwrites its earlier value, so the last one given wins.
    QMap<QString, QString> values;
    for (qsizetype index = 0; index < words.size(); ++index) {
        const QString& word = words.at(index);
        const auto [name, inlineValue] = splitOption(word);
        // A word without a dash, such as a second command name, lands here.
        if (name.isEmpty()) {
            throw Failure{tr("Unexpected argument \"%1\".").arg(word)};
        }
        const OptionSpec* option = optionNamed(name);
        if (option == nullptr) {
            throw Failure{tr("Unknown option \"%1\".").arg(word)};
        }
        // For example, --user with status fails: its mask holds only the log bit, and the message
        // names "log".
        if ((option->commands & bitOf(command.command)) == 0) {
            throw Failure{tr("--%1 does not apply to %2; it is an option of %3.")
                              .arg(name, QLatin1StringView(command.name), commandsOf(option->commands))};
        }
        const bool takesValue = *option->valueName != '\0';
        if (!takesValue && inlineValue) {
            throw Failure{tr("--%1 takes no value.").arg(name)};
        }
        QString value;
        if (takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (index + 1 < words.size()) {
                value = words.at(++index);
            } else {
                throw Failure{tr("--%1 needs a value: %2.").arg(name, QLatin1StringView(option->valueName))};
            }
        }
        // An option without a value stores an empty string; for such options only their presence
        // matters.
        values.insert(name, value);
    }
    return values;
}

CliRequest requestOf(const NamedCommand& command, const QMap<QString, QString>& values)
{
    CliRequest request;
    request.command = command.command;
    const bool json = values.contains(QStringLiteral("json"));
    const bool csv = values.contains(QStringLiteral("csv"));
    if (json && csv) {
        throw Failure{tr("Choose one of --json and --csv.")};
    }
    // Table is used when neither --json nor --csv is given.
    request.format = json ? OutputFormat::Json : csv ? OutputFormat::Csv : OutputFormat::Table;
    if (values.contains(QStringLiteral("account"))) {
        request.account = values.value(QStringLiteral("account"));
        // A name of only spaces is rejected, but a name that passes is kept untrimmed.
        if (request.account.trimmed().isEmpty()) {
            throw Failure{tr("--account: the account's name is empty.")};
        }
    }
    if (values.contains(QStringLiteral("user"))) {
        request.filter.user = values.value(QStringLiteral("user"));
        if (request.filter.user.trimmed().isEmpty()) {
            throw Failure{tr("--user: the user's name is empty.")};
        }
    }
    // Safe to dereference, because dateValue never returns nullopt.
    const QDate from = *dateValue(values, QStringLiteral("from"));
    const QDate to = *dateValue(values, QStringLiteral("to"));
    // Either bound may be given alone. Equal days pass, giving a single day.
    if (from.isValid() && to.isValid() && from > to) {
        throw Failure{
            tr("--from %1 comes after --to %2.").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))};
    }
    request.filter.from = from;
    request.filter.to = to;
    request.alert = values.contains(QStringLiteral("alert"));
    request.namesOnly = values.contains(QStringLiteral("names"));
    request.shared = values.contains(QStringLiteral("shared"));
    if (request.namesOnly && (json || csv)) {
        throw Failure{tr("--names lists plain names; it goes with neither --json nor --csv.")};
    }
    // Limits come out in table order, not argument order, and each at most once because the map
    // holds one value per name.
    for (const OptionSpec& option : Options) {
        const QString name = QLatin1StringView(option.name);
        if (option.limit.isThreshold && values.contains(name)) {
            request.thresholds.append(
                {option.limit.period, option.limit.kind, thresholdValue(option, values.value(name))});
        }
    }
    return request;
}

} // namespace

bool CommandLine::isCommand(const QString& word)
{
    return commandNamed(word) != nullptr;
}

// True for any known option whatever the command; a value after '=' is ignored.
bool CommandLine::isCommandOption(const QString& word)
{
    const QString name = splitOption(word).first;
    return !name.isEmpty() && optionNamed(name) != nullptr;
}

// The general help: every command with its translated summary, then every option labelled with the
// commands it serves.
QString CommandLine::usage()
{
    QString text = tr("Usage: taviro COMMAND [--json|--csv] [options]\n\nCommands:\n");
    for (const NamedCommand& named : Commands) {
        text += QString(QStringLiteral("  ") + QLatin1StringView(named.name)).leftJustified(12) +
                tr(named.summary) + u'\n';
    }
    text += tr("\nOptions (\"taviro COMMAND --help\" shows a command's own):\n") +
            optionLines(EveryCommand, true);
    text += tr("\nExit status: 0 done, 1 a limit passed, 2 bad input, 3 the usage log cannot be read.\n");
    return text;
}

// One command's help lists only its own options, without the labels, and ends with --help.
QString CommandLine::usage(CliCommand command)
{
    const NamedCommand& named = commandOf(command);
    return tr("Usage: taviro %1 [options]\n%2.\n\nOptions:\n")
               .arg(QLatin1StringView(named.name), tr(named.summary)) +
           optionLines(bitOf(command), false) + QStringLiteral("  --help").leftJustified(27) + u' ' +
           tr("This help.") + u'\n';
}

ParsedCommandLine CommandLine::parse(const QStringList& arguments)
{
    ParsedCommandLine parsed;
    // arguments.at(0) is the program itself. The command must be the second word, so an option
    // placed before it is reported as an unknown command.
    const NamedCommand* command = arguments.size() > 1 ? commandNamed(arguments.at(1)) : nullptr;
    if (command == nullptr) {
        parsed.error = arguments.size() > 1 ? tr("Unknown command \"%1\".").arg(arguments.at(1))
                                            : tr("Name a command: status, log, totals, accounts or alert.");
        parsed.hint = tr("Try \"taviro --help\".");
        return parsed;
    }
    const QStringList words = arguments.mid(2);
    // Checked before any validation and wherever the word stands, even as another option's value,
    // so "--help" always wins over errors.
    if (words.contains(QStringLiteral("--help")) || words.contains(QStringLiteral("-h"))) {
        parsed.help = usage(command->command);
        return parsed;
    }
    // Failures in readOptions and requestOf both end here, which leaves parsed.request unset.
    try {
        parsed.request = requestOf(*command, readOptions(words, *command));
    } catch (const Failure& failure) {
        parsed.error = failure.message;
        parsed.hint = tr("Try \"taviro %1 --help\".").arg(QLatin1StringView(command->name));
    }
    return parsed;
}

} // namespace taviro
