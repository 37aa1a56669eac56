#include "cli/PublishedAnswers.h"

#include "storage/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviro {

namespace {

constexpr int Version = 2;
constexpr qsizetype MostFileBytes = 4 * 1024 * 1024;
// During a session the recorder renews the file every second while it keeps it current; one left
// this long is not being kept any more (a recorder that hangs), whatever its lock and the file say.
constexpr std::time_t OnlineFreshSeconds = 15;

// When the process started, in clock ticks since the boot: with the process number it names one
// run of a program, so a number used again by another process never passes for the recorder.
QByteArray processStart(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray line = stat.readAll();
    // The name in parentheses may hold spaces; the fields after it are plain.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // starttime is field 22 of the whole line, the 20th after the name.
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

qint64 lockHolder(const QString& lockPath)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return QLockFile(lockPath).getLockInfo(&pid, &host, &application) ? pid : 0;
}

QByteArray readWhole(const QString& path, std::time_t* modified)
{
    const int descriptor = PrivateFile::open(path, O_RDONLY);
    if (descriptor < 0) {
        return {};
    }
    QByteArray bytes;
    struct stat status
    {};
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0 && status.st_size <= MostFileBytes) {
        bytes.resize(qsizetype(status.st_size));
        if (::read(descriptor, bytes.data(), size_t(bytes.size())) != ssize_t(bytes.size())) {
            bytes.clear();
        }
        *modified = status.st_mtime;
    }
    ::close(descriptor);
    return bytes;
}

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
    : m_filePath(QDir(profileFolder).filePath(QStringLiteral("published-figures")))
    , m_lockPath(QDir(profileFolder).filePath(QStringLiteral("taviro.lock")))
    , m_demandPath(QDir(profileFolder).filePath(QStringLiteral("published-figures-wanted")))
{}

QString PublishedAnswers::key(CliCommand command, OutputFormat format, const QString& account, bool namesOnly)
{
    const char* formatWord = format == OutputFormat::Json  ? "json"
                             : format == OutputFormat::Csv ? "csv"
                                                           : "table";
    return QLatin1StringView(commandWord(command)) + u' ' +
           (namesOnly ? QStringLiteral("names") : QLatin1StringView(formatWord)) + u' ' +
           account.toCaseFolded();
}

std::optional<CliOutcome> PublishedAnswers::answer(const CliRequest& request, const QDateTime& now) const
{
    const bool published = request.command == CliCommand::Status || request.command == CliCommand::Totals ||
                           request.command == CliCommand::Accounts;
    if (!published) {
        return std::nullopt;
    }
    std::time_t modified = 0;
    const QByteArray bytes = readWhole(m_filePath, &modified);
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    const QJsonObject file = QJsonDocument::fromJson(bytes).object();
    const qint64 pid = file.value(u"pid").toInteger();
    if (file.value(u"version").toInt() != Version || pid <= 0 || lockHolder(m_lockPath) != pid ||
        file.value(u"started").toString().toLatin1() != processStart(pid)) {
        return std::nullopt;
    }
    // Only a running recorder's: the mark is all this call ever writes, and only there.
    const int mark = PrivateFile::open(m_demandPath, O_WRONLY | O_CREAT);
    if (mark >= 0) {
        ::close(mark);
    }
    if (file.value(u"day").toString() != now.date().toString(Qt::ISODate) ||
        now.toMSecsSinceEpoch() > file.value(u"keptUntil").toInteger() ||
        (file.value(u"online").toBool() && std::time(nullptr) - modified > OnlineFreshSeconds)) {
        return std::nullopt;
    }
    const QJsonObject found =
        file.value(u"answers")
            .toObject()
            .value(key(request.command, request.format, request.account, request.namesOnly))
            .toObject();
    if (found.isEmpty()) {
        return std::nullopt;
    }
    CliOutcome outcome;
    outcome.output = found.value(u"text").toString();
    if (request.alert) {
        outcome.exitStatus = found.value(u"alertExit").toInt();
    }
    return outcome;
}

bool PublishedAnswers::publish(const Publication& publication) const
{
    QJsonObject answers;
    for (auto answer = publication.answers.cbegin(); answer != publication.answers.cend(); ++answer) {
        answers.insert(answer.key(), QJsonObject{{QStringLiteral("text"), answer->text},
                                                 {QStringLiteral("alertExit"), answer->alertExit}});
    }
    const qint64 pid = ::getpid();
    const QJsonObject file{{QStringLiteral("version"), Version},
                           {QStringLiteral("pid"), pid},
                           {QStringLiteral("started"), QString::fromLatin1(processStart(pid))},
                           {QStringLiteral("day"), publication.day.toString(Qt::ISODate)},
                           {QStringLiteral("online"), publication.online},
                           {QStringLiteral("keptUntil"),
                            publication.keptUntil.isValid() ? publication.keptUntil.toMSecsSinceEpoch() : 0},
                           {QStringLiteral("answers"), answers}};
    const QByteArray bytes = QJsonDocument(file).toJson(QJsonDocument::Compact);
    // One recorder at a time holds the lock, so the temporary name is fixed: a killed run's is
    // simply written over by the next.
    return PrivateFile::replace(m_filePath, bytes);
}

void PublishedAnswers::withdraw() const
{
    // Only this process's own: another recorder may have taken the profile over meanwhile.
    std::time_t modified = 0;
    const QByteArray bytes = readWhole(m_filePath, &modified);
    if (!bytes.isEmpty() && QJsonDocument::fromJson(bytes).object().value(u"pid").toInteger() == ::getpid()) {
        ::unlink(QFile::encodeName(m_filePath).constData());
    }
}

bool PublishedAnswers::takeDemand() const
{
    // One call each second, and a failing one while nobody asks: a stat would cost as much.
    return ::unlink(QFile::encodeName(m_demandPath).constData()) == 0;
}

} // namespace taviro
