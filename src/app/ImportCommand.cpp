/*
 * Runs `--system --import`: runImportCommand reads the arguments and returns nothing unless
 * `--import` is among them. Otherwise it builds a Qt application, checks the usage, creates the
 * system profile folder as owner-only, and takes the profile's `taviro.lock`. If another program
 * holds that lock, it stops the service through systemctl first. It then runs ProfileImport, frees
 * the lock and starts the service again if it stopped it. finishCutShortImport uses the same lock
 * file to finish an import that a kill interrupted.
 */
#include "ImportCommand.h"

#include "HeadlessMain.h"

#include "app/InstanceHolder.h"
#include "storage/ProfileImport.h"
#include "storage/SystemProfile.h"
#include "storage/usagelog/UsageLogError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace taviro {

namespace {

const QString ServiceUnit = QStringLiteral("taviro.service");

void say(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString tr(const char* text)
{
    return QCoreApplication::translate("main", text);
}

// The count picks the plural form that `%n` stands for in the translated text.
QString tr(const char* text, qint64 count)
{
    return QCoreApplication::translate("main", text, nullptr, int(count));
}

// True only when systemctl is found on the PATH and exits with status 0 for the verb on
// taviro.service.
bool runSystemctl(const QString& verb)
{
    const QString systemctl = QStandardPaths::findExecutable(QStringLiteral("systemctl"));
    return !systemctl.isEmpty() && QProcess::execute(systemctl, {verb, ServiceUnit}) == 0;
}

// Returns 0 whether the profile was copied whole, rows were merged or nothing was new. A
// UsageLogError gives 1 with its message.
int importInto(const QString& source, const QString& target)
{
    try {
        const ProfileImport::Outcome outcome = ProfileImport::run(source, target);
        if (outcome.way == ProfileImport::Way::Copied) {
            say(stdout, tr("%1 is now the service's profile: its settings, its users and the %n row(s) of "
                           "its usage log.",
                           outcome.rowsAdded)
                            .arg(source));
        } else if (outcome.rowsAdded > 0) {
            say(stdout, tr("%n row(s) of %1 added to the service's usage log; the service kept its own "
                           "settings and users.",
                           outcome.rowsAdded)
                            .arg(source));
        } else {
            say(stdout,
                tr("Nothing to add: every row of %1 is in the service's usage log already.").arg(source));
        }
        return 0;
    } catch (const UsageLogError& error) {
        say(stderr, tr("Nothing imported: %1").arg(error.message()));
        return 1;
    }
}

} // namespace

std::optional<int> runImportCommand(int argc, char* argv[])
{
    QString source;
    bool system = false;
    bool asked = false;
    // If `--import` comes more than once, the last one wins. A trailing `--import` leaves the
    // source empty, so `--system --import` alone gets the usage line and status 2.
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--system") == 0) {
            system = true;
        } else if (std::strcmp(argv[index], "--import") == 0) {
            asked = true;
            source = index + 1 < argc ? QString::fromLocal8Bit(argv[++index]) : QString();
        }
    }
    if (!asked) {
        return std::nullopt;
    }
    // Needed before nameTheProgram, whose translations `tr` uses.
    QCoreApplication app(argc, argv);
    nameTheProgram();
    if (!system || source.isEmpty()) {
        say(stderr, tr("Usage: taviro-recorder --system --import PROFILE-FOLDER"));
        return 2;
    }
    const QString target = SystemProfile::folder();
    // Readable by the service alone, as systemd makes its state directory.
    QDir().mkpath(target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The service must not record while its files are replaced: it is stopped for the import and
    // started again after it.
    QLockFile lock(QDir(target).filePath(QStringLiteral("taviro.lock")));
    bool stopped = false;
    // The lock is busy and a recorder is known to hold it. The service is stopped, then the lock
    // is awaited for up to 60 s. If either step fails, the service is started again if it was
    // stopped, and the status is 1.
    if (!lock.tryLock(0) && runningInstanceHolder(lock.fileName()).has_value()) {
        stopped = runSystemctl(QStringLiteral("stop"));
        if (!stopped || !lock.tryLock(60'000)) {
            if (stopped) {
                runSystemctl(QStringLiteral("start"));
            }
            say(stderr, tr("Nothing imported: the service records into %1. Stop it first "
                           "(systemctl stop taviro), then import again.")
                            .arg(target));
            return 1;
        }
    } else if (!lock.isLocked() && !lock.tryLock(0)) {
        say(stderr, tr("Nothing imported: cannot lock %1.").arg(lock.fileName()));
        return 1;
    }
    // The source is made absolute before the import.
    const int status = importInto(QFileInfo(source).absoluteFilePath(), target);
    // The lock is freed before the service starts again, so it is not still held when the service
    // comes up.
    lock.unlock();
    // A failed restart only prints the command to run; it does not change the import's status.
    if (stopped && !runSystemctl(QStringLiteral("start"))) {
        say(stderr, tr("The service could not be started again: systemctl start taviro"));
    }
    return status;
}

void finishCutShortImport(const QString& profileFolder)
{
    if (!ProfileImport::leftSomething(profileFolder)) {
        return;
    }
    QLockFile lock(QDir(profileFolder).filePath(QStringLiteral("taviro.lock")));
    // A busy lock means an import is still at work, so nothing is touched.
    if (!lock.tryLock(0)) {
        return;
    }
    try {
        ProfileImport::completeInterrupted(profileFolder);
    } catch (const UsageLogError& error) {
        // The error is only printed; start-up goes on.
        say(stderr, error.message());
    }
}

} // namespace taviro
