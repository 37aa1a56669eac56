/*
 * Publishes ready answers in a profile file that callers read instead of opening the usage log,
 * and reads them back. Each answer is filed under key(), built from the command, the format (or
 * "names") and the case-folded account. publish writes the whole set at once with the writer's pid
 * and process start. answer looks a key up through PublishedLookup, passing the current moment and
 * ISO day. withdraw and takeDemand act on the answers file and the demand mark only by unlinking.
 */
#include "cli/PublishedAnswers.h"

#include "published/PublishedLookup.h"
#include "storage/PrivateFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace taviro {

namespace {

const char* commandWord(CliCommand command)
{
    switch (command) {
    case CliCommand::Status:
        return "status";
    case CliCommand::Totals:
        return "totals";
    case CliCommand::Accounts:
        return "accounts";
    case CliCommand::Log:
        return "log";
    case CliCommand::Alert:
        return "alert";
    }
    return "";
}

} // namespace

PublishedAnswers::PublishedAnswers(const QString& profileFolder)
    : m_folder(profileFolder)
    , m_filePath(QDir(profileFolder).filePath(QLatin1StringView(PublishedLookup::FileName)))
    , m_demandPath(QDir(profileFolder).filePath(QLatin1StringView(PublishedLookup::DemandName)))
{}

QString PublishedAnswers::key(CliCommand command, OutputFormat format, const QString& account, bool namesOnly)
{
    const char* formatWord = format == OutputFormat::Json  ? "json"
                             : format == OutputFormat::Csv ? "csv"
                                                           : "table";
    // key(Status, Json, "Work") is "status json work"; without an account the key ends in a space,
    // "status json ".
    return QLatin1StringView(commandWord(command)) + u' ' +
           (namesOnly ? QStringLiteral("names") : QLatin1StringView(formatWord)) + u' ' +
           account.toCaseFolded();
}

std::optional<CliOutcome> PublishedAnswers::answer(const CliRequest& request, const QDateTime& now) const
{
    // The shared log's figures are never published.
    const bool published = (request.command == CliCommand::Status || request.command == CliCommand::Totals ||
                            request.command == CliCommand::Accounts) &&
                           !request.shared;
    if (!published) {
        return std::nullopt;
    }
    const QByteArray wanted =
        key(request.command, request.format, request.account, request.namesOnly).toUtf8();
    PublishedLookup lookup(QFile::encodeName(m_folder).constData());
    PublishedFile::Answer found;
    if (!lookup.find(wanted.constData(), std::size_t(wanted.size()), now.toMSecsSinceEpoch(),
                     now.date().toString(Qt::ISODate).toLatin1().constData(), &found)) {
        return std::nullopt;
    }
    CliOutcome outcome;
    outcome.output = QString::fromUtf8(found.text, qsizetype(found.length));
    // Without --alert the outcome keeps its default exit status, whatever the published one is.
    if (request.alert) {
        outcome.exitStatus = found.alertExit;
    }
    return outcome;
}

bool PublishedAnswers::publish(const Publication& publication) const
{
    const qint64 pid = ::getpid();
    // Zero-filled and one byte longer than the most a start may take, so the text appended below
    // still ends with a zero byte.
    char started[PublishedFile::MostStartedBytes + 1] = {};
    PublishedLookup::processStart(pid, started, sizeof started);
    // Header lines in a fixed order, the same for every publication. "kept-until" is in
    // milliseconds since the epoch, 0 when there is no such moment, and "answers" gives the count
    // of records that follow.
    QByteArray bytes =
        QByteArray(PublishedFile::Magic) + "\npid " + QByteArray::number(pid) + "\nstarted " + started +
        "\nday " + publication.day.toString(Qt::ISODate).toLatin1() + "\nonline " +
        (publication.online ? "1" : "0") + "\nkept-until " +
        QByteArray::number(publication.keptUntil.isValid() ? publication.keptUntil.toMSecsSinceEpoch() : 0) +
        "\nanswers " + QByteArray::number(publication.answers.size()) + '\n';
    for (auto answer = publication.answers.cbegin(); answer != publication.answers.cend(); ++answer) {
        const QByteArray name = answer.key().toUtf8();
        const QByteArray text = answer->text.toUtf8();
        // Each record is a line "name-bytes text-bytes exit", then name and text back to back and
        // a newline. The counts are UTF-8 byte lengths, so a reader splits name from text without
        // a separator, even when the text holds newlines.
        bytes += QByteArray::number(name.size()) + ' ' + QByteArray::number(text.size()) + ' ' +
                 QByteArray::number(answer->alertExit) + '\n' + name + text + '\n';
    }
    // One recorder at a time holds the lock, so the temporary name is fixed: a killed run's is
    // simply written over by the next.
    return PrivateFile::replace(m_filePath, bytes);
}

void PublishedAnswers::withdraw() const
{
    // Only this process's own: another recorder may have taken the profile over meanwhile.
    if (PublishedLookup(QFile::encodeName(m_folder).constData()).writer() == ::getpid()) {
        ::unlink(QFile::encodeName(m_filePath).constData());
    }
}

bool PublishedAnswers::takeDemand() const
{
    // One call each second, and a failing one while nobody asks: a stat would cost as much.
    return ::unlink(QFile::encodeName(m_demandPath).constData()) == 0;
}

} // namespace taviro
