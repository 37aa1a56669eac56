#include "CommandLine.h"

#include "cli/MachineValues.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <array>

namespace taviro {

namespace {

struct NamedCommand
{
    const char* name;
    CliCommand command;
};
constexpr std::array Commands{
    NamedCommand{"status", CliCommand::Status}, NamedCommand{"log", CliCommand::Log},
    NamedCommand{"totals", CliCommand::Totals}, NamedCommand{"accounts", CliCommand::Accounts},
    NamedCommand{"alert", CliCommand::Alert}};

struct ThresholdOption
{
    const char* name;
    UsagePeriod period;
    UsageKind kind;
};
constexpr std::array Thresholds{
    ThresholdOption{"session-time", UsagePeriod::Session, UsageKind::Time},
    ThresholdOption{"session-data", UsagePeriod::Session, UsageKind::Data},
    ThresholdOption{"daily-time", UsagePeriod::Daily, UsageKind::Time},
    ThresholdOption{"daily-data", UsagePeriod::Daily, UsageKind::Data},
    ThresholdOption{"monthly-time", UsagePeriod::Monthly, UsageKind::Time},
    ThresholdOption{"monthly-data", UsagePeriod::Monthly, UsageKind::Data},
    ThresholdOption{"total-time", UsagePeriod::Total, UsageKind::Time},
    ThresholdOption{"total-data", UsagePeriod::Total, UsageKind::Data},
};

std::optional<CliCommand> commandNamed(const QString& word)
{
    for (const NamedCommand& named : Commands) {
        if (word == QLatin1StringView(named.name)) {
            return named.command;
        }
    }
    return std::nullopt;
}

void describe(QCommandLineParser& parser)
{
    parser.addOptions({
        {QStringLiteral("json"), QCoreApplication::translate("CommandLine", "Answer in JSON.")},
        {QStringLiteral("csv"), QCoreApplication::translate("CommandLine", "Answer in CSV.")},
        {QStringLiteral("account"),
         QCoreApplication::translate("CommandLine",
                                     "The account (default: the running session's, else the last used)."),
         QStringLiteral("name")},
        {QStringLiteral("user"),
         QCoreApplication::translate("CommandLine", "log: only this user's sessions."),
         QStringLiteral("name")},
        {QStringLiteral("from"),
         QCoreApplication::translate("CommandLine", "log: from this day on (YYYY-MM-DD)."),
         QStringLiteral("date")},
        {QStringLiteral("to"),
         QCoreApplication::translate("CommandLine", "log: up to this day (YYYY-MM-DD)."),
         QStringLiteral("date")},
        {QStringLiteral("alert"),
         QCoreApplication::translate("CommandLine",
                                     "status: exit status 1 when a limit of the account is passed.")},
    });
    for (const ThresholdOption& threshold : Thresholds) {
        parser.addOption(
            {QLatin1StringView(threshold.name),
             threshold.kind == UsageKind::Time
                 ? QCoreApplication::translate("CommandLine", "alert: a time limit (2h, 90m, 1:30:00).")
                 : QCoreApplication::translate("CommandLine", "alert: a data limit (500MB, 1.5GB)."),
             threshold.kind == UsageKind::Time ? QStringLiteral("duration") : QStringLiteral("amount")});
    }
}

std::optional<QDate> dateOption(const QCommandLineParser& parser, const QString& name, QString& error)
{
    if (!parser.isSet(name)) {
        return QDate();
    }
    const QString text = parser.value(name);
    if (const std::optional<QDate> date = parseIsoDate(text)) {
        return date;
    }
    error = QCoreApplication::translate(
                "CommandLine", "--%1: \"%2\" is not a date; write it as YYYY-MM-DD, for example 2026-12-01.")
                .arg(name, text);
    return std::nullopt;
}

} // namespace

bool CommandLine::isCommand(const QStringList& arguments)
{
    return arguments.size() > 1 && commandNamed(arguments.at(1)).has_value();
}

QString CommandLine::usage()
{
    return QCoreApplication::translate(
        "CommandLine",
        "Usage: taviro status|log|totals|accounts|alert [--json|--csv] [options]\n"
        "  status    whether Taviro records, the running session, today, the month and all time\n"
        "  log       the sessions (--from, --to, --account, --user)\n"
        "  totals    today, the month and all time of every account (or --account)\n"
        "  accounts  the accounts of the usage log\n"
        "  alert     exit status 1 when a limit is passed (--daily-data 500MB, --daily-time 2h,\n"
        "            --session-, --monthly-, --total-; without any, the account's own limits)\n"
        "Exit status: 0 done, 1 a limit passed, 2 bad input, 3 the usage log cannot be read.\n");
}

std::optional<CliRequest> CommandLine::parse(const QStringList& arguments, QString& error)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    describe(parser);
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    const QStringList words = parser.positionalArguments();
    const std::optional<CliCommand> command = words.isEmpty() ? std::nullopt : commandNamed(words.first());
    if (!command || words.size() > 1) {
        error =
            words.size() > 1
                ? QCoreApplication::translate("CommandLine", "Unexpected argument \"%1\".").arg(words.at(1))
                : QCoreApplication::translate("CommandLine",
                                              "Name a command: status, log, totals, accounts or alert.");
        return std::nullopt;
    }
    CliRequest request;
    request.command = *command;
    if (parser.isSet(QStringLiteral("json")) && parser.isSet(QStringLiteral("csv"))) {
        error = QCoreApplication::translate("CommandLine", "Choose one of --json and --csv.");
        return std::nullopt;
    }
    request.format = parser.isSet(QStringLiteral("json"))  ? OutputFormat::Json
                     : parser.isSet(QStringLiteral("csv")) ? OutputFormat::Csv
                                                           : OutputFormat::Table;
    request.account = parser.value(QStringLiteral("account"));
    if (parser.isSet(QStringLiteral("account")) && request.account.trimmed().isEmpty()) {
        error = QCoreApplication::translate("CommandLine", "--account: the account's name is empty.");
        return std::nullopt;
    }
    request.filter.user = parser.value(QStringLiteral("user"));
    const std::optional<QDate> from = dateOption(parser, QStringLiteral("from"), error);
    const std::optional<QDate> to = from ? dateOption(parser, QStringLiteral("to"), error) : std::nullopt;
    if (!from || !to) {
        return std::nullopt;
    }
    if (from->isValid() && to->isValid() && *from > *to) {
        error = QCoreApplication::translate("CommandLine", "--from %1 comes after --to %2.")
                    .arg(from->toString(Qt::ISODate), to->toString(Qt::ISODate));
        return std::nullopt;
    }
    request.filter.from = *from;
    request.filter.to = *to;
    request.alert = parser.isSet(QStringLiteral("alert"));
    for (const ThresholdOption& option : Thresholds) {
        const QString name = QLatin1StringView(option.name);
        if (!parser.isSet(name)) {
            continue;
        }
        const QString text = parser.value(name);
        const std::optional<qint64> amount =
            option.kind == UsageKind::Time ? parseDuration(text) : parseDataAmount(text);
        if (!amount) {
            error = option.kind == UsageKind::Time
                        ? QCoreApplication::translate(
                              "CommandLine",
                              "--%1: \"%2\" is not a duration; write for example 2h, 90m or 1:30:00.")
                              .arg(name, text)
                        : QCoreApplication::translate(
                              "CommandLine",
                              "--%1: \"%2\" is not an amount of data; write for example 500MB or 1.5GB.")
                              .arg(name, text);
            return std::nullopt;
        }
        request.thresholds.append({option.period, option.kind, *amount});
    }
    return request;
}

} // namespace taviro
