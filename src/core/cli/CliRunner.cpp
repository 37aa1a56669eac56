/*
 * Answers one command-line request from a profile folder. `run` first asks `PublishedAnswers` for
 * a ready answer at the clock's current time. Otherwise it opens a `UsageReader` and hands the
 * request to `runShared` when `request.shared` is set, or to `runOn`; these pick the work by
 * command and shape the text through the JSON, CSV or table writers. All text goes through one
 * write callback: the caller's, or a local collector whose contents come back as `outcome.output`.
 * Unknown names and read errors are thrown inside the helpers and turned in `run` into `BadInput`
 * or `Unreadable` outcomes carrying a translated message.
 */
#include "cli/CliRunner.h"

#include "base/Clock.h"
#include "cli/CsvOutput.h"
#include "cli/JsonOutput.h"
#include "cli/LogOutput.h"
#include "cli/PublishedAnswers.h"
#include "cli/TableOutput.h"
#include "cli/UsageReader.h"
#include "sharedlog/PostgresConnection.h"
#include "sharedlog/SharedLogError.h"
#include "sharedlog/SharedLogReader.h"
#include "sharedlog/SharedLogSchema.h"
#include "storage/usagelog/UsageLogError.h"

#include <QCoreApplication>

#include <exception>

namespace taviro {

namespace {

// Thrown by `knownAccount` and caught in `run`, carrying the name as the user typed it so the
// message can quote it.
struct UnknownAccount
{
    QString name;
};

// Thrown by the Log case of `runOn` when a user filter names nobody the reader knows; caught in
// `run` like `UnknownAccount`.
struct UnknownUser
{
    QString name;
};

// An empty name passes through as empty, which the callers read as "every account". Any other name
// is replaced by the form `findAccount` returns, and that form is what later reader calls receive.
// A name the reader does not know throws before any output is produced.
QString knownAccount(const UsageReader& reader, const QString& name)
{
    if (name.isEmpty()) {
        return {};
    }
    if (const std::optional<QString> known = reader.findAccount(name)) {
        return *known;
    }
    throw UnknownAccount{name};
}

// The account is resolved before the switch, so an unknown account fails every command, including
// Accounts, which never uses it.
CliOutcome runOn(const UsageReader& reader, const CliRequest& request, const LogOutput::Write& write)
{
    CliOutcome outcome;
    const OutputFormat format = request.format;
    const QString account = knownAccount(reader, request.account);
    switch (request.command) {
    case CliCommand::Status: {
        const StatusFigures status = reader.status(account);
        outcome.output = CliRunner::statusText(status, format);
        // Only with the alert flag does the exit status reflect the configured limits; otherwise
        // it keeps the outcome's default.
        if (request.alert) {
            outcome.exitStatus = CliRunner::alertExit(status);
        }
        break;
    }
    case CliCommand::Alert: {
        const StatusFigures status = reader.status(account);
        // Thresholds given on the command line replace the configured limits entirely; only an
        // empty list falls back to them.
        const QList<AlertResult> results = checkThresholds(
            status, request.thresholds.isEmpty() ? configuredLimits(status) : request.thresholds);
        // With no figures the shown account is empty, which the JSON writer turns into null.
        const QString shown = status.figures ? status.figures->account : QString();
        outcome.output = format == OutputFormat::Json  ? JsonOutput::alert(shown, results)
                         : format == OutputFormat::Csv ? CsvOutput::alert(shown, results)
                                                       : TableOutput::alert(shown, results);
        // A single passed check is enough for `LimitPassed`.
        outcome.exitStatus = anyPassed(results) ? CliOutcome::LimitPassed : CliOutcome::Done;
        break;
    }
    case CliCommand::Totals: {
        QList<AccountFigures> accounts;
        // An empty account lists every account the reader names; otherwise only the resolved one,
        // so the list always has at least one entry.
        for (const QString& name : account.isEmpty() ? reader.accountNames() : QStringList{account}) {
            accounts.append(reader.figuresOf(name));
        }
        outcome.output = CliRunner::totalsText(accounts, format);
        break;
    }
    case CliCommand::Accounts: {
        // The names-only answer ignores the requested format and is always one name per line.
        if (request.namesOnly) {
            outcome.output = CliRunner::namesText(reader.accountNames());
            break;
        }
        outcome.output = CliRunner::accountsText(reader.listedAccounts(), format);
        break;
    }
    case CliCommand::Log: {
        LogFilter filter = request.filter;
        // The filter's account is overwritten with the resolved form, so the row filter uses the
        // reader's spelling; the user is checked only when one is given.
        filter.account = account;
        if (!filter.user.isEmpty() && !reader.knowsUser(filter.user)) {
            throw UnknownUser{filter.user};
        }
        // The log streams each row through `write` as it is read, so `outcome.output` stays empty
        // here and `run` writes nothing more afterwards.
        LogOutput output(format, write);
        reader.forEachRow(filter, [&output](const SessionRow& row) { output.add(row); });
        output.finish();
        break;
    }
    }
    return outcome;
}

// The shared log's rows and figures; this machine's settings give the limits.
CliOutcome runShared(const UsageReader& reader, const CliRequest& request, const LogOutput::Write& write)
{
    // Without a connection string there is nothing to open; the `SharedLogError` becomes an
    // `Unreadable` outcome in `run`.
    const QString conninfo = reader.sharedLogConnectionString();
    if (conninfo.isEmpty()) {
        throw SharedLogError(QCoreApplication::translate(
            "CommandLine", "No shared log is set for this profile: \"taviro-recorder --shared-log CONNINFO\" "
                           "sets one (/usr/share/doc/taviro-recorder/shared-log.md)."));
    }
    PostgresConnection server;
    if (!server.connect(conninfo)) {
        throw SharedLogError(
            QCoreApplication::translate("CommandLine", "The shared log cannot be reached: %1")
                .arg(server.errorMessage()));
    }
    // The schema is ensured on the open connection before any query runs.
    SharedLogSchema::ensure(server);
    const SharedLogReader shared(server);
    CliOutcome outcome;
    // Unlike `runOn`, the account here is taken as typed and is not checked against the local log.
    // The third `LogOutput` argument asks for the machine column, which each row fills in.
    if (request.command == CliCommand::Log) {
        LogFilter filter = request.filter;
        filter.account = request.account;
        LogOutput output(request.format, write, true);
        shared.forEachRow(
            filter, [&output](const SessionRow& row, const QString& machine) { output.add(row, &machine); });
        output.finish();
        return outcome;
    }
    // Every command other than Log gets a totals answer from the shared log.
    QList<AccountFigures> accounts;
    for (const QString& name :
         request.account.isEmpty() ? shared.accountNames() : QStringList{request.account}) {
        // The local reader supplies the periods and limits; for each date range it asks for, the
        // callback returns the shared log's summed seconds and bytes for that account.
        accounts.append(reader.figuresOf(name, [&shared, &name](const QDate& from, const QDate& to) {
            const SharedLogReader::Sums sums = shared.sumsForAccount(name, from, to);
            return std::pair{sums.seconds, sums.bytes};
        }));
    }
    outcome.output = request.format == OutputFormat::Json  ? JsonOutput::totals(accounts)
                     : request.format == OutputFormat::Csv ? CsvOutput::totals(accounts)
                                                           : TableOutput::totals(accounts);
    return outcome;
}

} // namespace

// Only a reference to the clock is kept, so the clock must outlive the runner.
CliRunner::CliRunner(const QString& profileFolder, const Clock& clock)
    : m_profileFolder(profileFolder)
    , m_clock(clock)
{}

QString CliRunner::statusText(const StatusFigures& status, OutputFormat format)
{
    // Any format other than JSON or CSV falls through to the table.
    return format == OutputFormat::Json  ? JsonOutput::status(status)
           : format == OutputFormat::Csv ? CsvOutput::status(status)
                                         : TableOutput::status(status);
}

int CliRunner::alertExit(const StatusFigures& status)
{
    // Always judged against the configured limits, never against thresholds given on the command
    // line.
    return anyPassed(checkThresholds(status, configuredLimits(status))) ? CliOutcome::LimitPassed
                                                                        : CliOutcome::Done;
}

QString CliRunner::totalsText(const QList<AccountFigures>& accounts, OutputFormat format)
{
    return format == OutputFormat::Json  ? JsonOutput::totals(accounts)
           : format == OutputFormat::Csv ? CsvOutput::totals(accounts)
                                         : TableOutput::totals(accounts);
}

QString CliRunner::accountsText(const QList<ListedAccount>& accounts, OutputFormat format)
{
    return format == OutputFormat::Json  ? JsonOutput::accounts(accounts)
           : format == OutputFormat::Csv ? CsvOutput::accounts(accounts)
                                         : TableOutput::accounts(accounts);
}

QString CliRunner::namesText(const QStringList& names)
{
    // Each name is followed by a newline, so `["a", "b"]` gives `"a\nb\n"`; an empty list gives
    // empty text rather than a lone newline.
    return names.isEmpty() ? QString() : names.join(u'\n') + u'\n';
}

CliOutcome CliRunner::run(const CliRequest& request, const LogOutput::Write& write) const
{
    QString written;
    // The collector captures `written` by reference and is only used within this call.
    const LogOutput::Write output = write ? write : [&written](const QString& text) {
        written += text;
    };
    // A running recorder's published answer spares opening the log.
    if (std::optional<CliOutcome> published =
            PublishedAnswers(m_profileFolder).answer(request, m_clock.now())) {
        // With the caller's `write`, `written` stays empty, so the returned output is empty;
        // without it, the output holds the answer.
        output(published->output);
        published->output = written;
        return *published;
    }
    try {
        const UsageReader reader(m_profileFolder, m_clock);
        CliOutcome outcome =
            request.shared ? runShared(reader, request, output) : runOn(reader, request, output);
        // An empty output, as from a streamed log, is not written again.
        if (!outcome.output.isEmpty()) {
            output(outcome.output);
        }
        outcome.output = written;
        return outcome;
    } catch (const UnknownUser& unknown) {
        // Error outcomes carry no output. Text already passed to a caller's `write` before the
        // throw stays written.
        return {CliOutcome::BadInput,
                {},
                QCoreApplication::translate("CommandLine", "There is no user named \"%1\" in the usage log.")
                    .arg(unknown.name)};
    } catch (const UnknownAccount& unknown) {
        return {CliOutcome::BadInput,
                {},
                QCoreApplication::translate(
                    "CommandLine",
                    "There is no account named \"%1\" in the usage log; \"taviro accounts\" lists them.")
                    .arg(unknown.name)};
    } catch (const UsageLogError& error) {
        return {CliOutcome::Unreadable, {}, error.message()};
    } catch (const SharedLogError& error) {
        return {CliOutcome::Unreadable, {}, error.message()};
    } catch (const std::exception& error) {
        return {CliOutcome::Unreadable, {}, QString::fromUtf8(error.what())};
    }
}

} // namespace taviro
