#include "HeadlessMain.h"

#include "ImportCommand.h"
#include "TerminationSignals.h"
#include "app/Application.h"
#include "app/InstanceHolder.h"
#include "base/LocalZoneFile.h"
#include "base/SystemClock.h"
#include "base/Translations.h"
#include "base/WorkingSetTrim.h"
#include "cli/AnswerPublisher.h"
#include "prompts/DesktopNotifications.h"
#include "prompts/HangUpNotification.h"
#include "prompts/HeadlessPrompts.h"
#include "service/RecorderService.h"
#include "service/ServicePrompts.h"
#include "sharedlog/SharedLogAddress.h"
#include "sharedlog/SharedLogSender.h"
#include "storage/FolderWriteProbe.h"
#include "storage/ProfileFolder.h"
#include "storage/SettingsStore.h"
#include "storage/SqliteConnection.h"
#include "storage/SystemProfile.h"
#include "storage/settings/SharedLogSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace taviro {

namespace {

constexpr int TrimAfterStartMs = 10'000;
constexpr int TrimAfterWorkMs = 5'000;
constexpr int WaitForSpaceMs = 5'000;
// At the end, the last rows go to a shared log that answers within this; otherwise the next run sends them.
constexpr int LastSendConnectSeconds = 3;

bool lacksSpace()
{
    return FolderWriteProbe::lacksSpace(ProfileFolder::path());
}

// A while for the disk to get room, with a message the first time; false when a termination
// signal came meanwhile.
bool waitForSpace(TerminationSignals& termination)
{
    static bool said = false;
    if (!said) {
        said = true;
        qWarning().noquote() << QCoreApplication::translate(
                                    "main", "Waiting for free space on the disk to start recording: %1.")
                                    .arg(ProfileFolder::writeProblem(ProfileFolder::path()));
    }
    bool ended = false;
    QEventLoop wait;
    QTimer::singleShot(WaitForSpaceMs, &wait, &QEventLoop::quit);
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &wait, [&ended, &wait] {
        ended = true;
        wait.quit();
    });
    wait.exec();
    return !ended;
}

// The desktop program writes its running row and closes the log; under load that may take a while.
constexpr int HandOverWaitMs = 30'000;
// taviro-recorder.service: RestartPreventExitStatus.
constexpr int AnotherTaviroRecords = 4;

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// --help and --version are answered, anything else but "--headless" refused, before anything of
// the profile is touched: nothing is created for a question. Nothing when it is to record.
std::optional<int> answerArguments(int argc, char* argv[])
{
    const QString program = QString::fromLocal8Bit(argv[0]).section(u'/', -1);
    for (int index = 1; index < argc; ++index) {
        const QString word = QString::fromLocal8Bit(argv[index]);
        if (word == u"--headless" || word == u"--take-over" || word == u"--system") {
            continue;
        }
        if (word == u"--shared-log") {
            if (index + 1 >= argc) {
                print(stderr,
                      program + QStringLiteral(": ") +
                          QCoreApplication::translate("main", "--shared-log needs a connection string.") +
                          u'\n');
                return 2;
            }
            const QString problem = SharedLogAddress::problemWith(QString::fromLocal8Bit(argv[++index]));
            if (!problem.isEmpty()) {
                print(stderr, program + QStringLiteral(": ") + problem + u'\n');
                return 2;
            }
            continue;
        }
        if (word == u"--version") {
            print(stdout, program + QStringLiteral(" " TAVIRO_VERSION "\n"));
            return 0;
        }
        if (word == u"--help" || word == u"-h") {
            print(stdout, QCoreApplication::translate(
                              "main", "Usage: %1\n"
                                      "Records the time and data of the Internet connection once a second "
                                      "into the usage log, without a window; SIGTERM, SIGINT or SIGHUP end "
                                      "it as an exit does. The user service taviro-recorder runs it.\n"
                                      "  --take-over  when the desktop program records, it hands the "
                                      "recording over (the user service's way)\n"
                                      "  --system     records for the whole machine as the system service "
                                      "taviro.service, with its profile in /var/lib/taviro, and answers "
                                      "the desktop programs on the system bus (org.orvelle.Taviro1)\n"
                                      "  --shared-log CONNINFO  also sends every row to the shared log on a "
                                      "PostgreSQL server (a libpq connection string without a password; kept "
                                      "for the next runs; \"\" stops sharing)\n"
                                      "  --system --import FOLDER  takes a person's profile folder into the "
                                      "system service's, once\n"
                                      "  --help       this help\n"
                                      "  --version    the version\n"
                                      "The figures: \"taviro --help\".\n")
                              .arg(program == u"taviro" ? QStringLiteral("taviro --headless") : program));
            return 0;
        }
        print(stderr, program + QStringLiteral(": ") +
                          QCoreApplication::translate("main", "Unknown option \"%1\".").arg(word) + u'\n' +
                          QCoreApplication::translate("main", "Try \"%1 --help\".").arg(program) + u'\n');
        return 2;
    }
    return std::nullopt;
}

// The connection string given with --shared-log (checked already), if any.
std::optional<QString> sharedLogArgument(int argc, char* argv[])
{
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::strcmp(argv[index], "--shared-log") == 0) {
            return QString::fromLocal8Bit(argv[index + 1]);
        }
    }
    return std::nullopt;
}

bool hasOption(int argc, char* argv[], const char* option)
{
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], option) == 0) {
            return true;
        }
    }
    return false;
}

// The desktop program that records for this profile ends its session as at an exit and goes on
// watching; this waits until it has let go of the lock.
void takeOverFromDesktop(const QString& lockPath)
{
    if (runningInstanceHolder(lockPath) != InstanceHolder::Desktop) {
        return;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    if (!QLockFile(lockPath).getLockInfo(&pid, &host, &application) || pid <= 0 ||
        ::kill(pid_t(pid), SIGUSR1) != 0) {
        return;
    }
    qInfo().noquote() << QCoreApplication::translate("main",
                                                     "Taking the recording over from the desktop program.");
    const QDeadlineTimer patience(HandOverWaitMs);
    while (runningInstanceHolder(lockPath) == InstanceHolder::Desktop && !patience.hasExpired()) {
        QThread::msleep(20);
    }
}

// A session bus to show notifications on: the desktop session's (the user service gets its
// address from systemd). Without one, nothing is asked of D-Bus's autolaunch.
bool hasSessionBus()
{
    return qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ||
           (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") &&
            QFile::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus")));
}

} // namespace

void nameTheProgram()
{
    // The name also picks the profile folder, so both executables share it.
    QCoreApplication::setApplicationName(QStringLiteral("taviro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVIRO_VERSION));
    installTranslations(QLocale::system(), installedTranslationsFolder());
}

int runHeadless(int argc, char* argv[])
{
    if (const std::optional<int> imported = runImportCommand(argc, argv)) {
        return *imported;
    }
    if (const std::optional<int> answered = answerArguments(argc, argv)) {
        return *answered;
    }
    // One heap for every thread: the backup's thread would otherwise keep an arena of its own
    // resident for the rest of the run.
    mallopt(M_ARENA_MAX, 1);
    const bool system = hasOption(argc, argv, "--system");
    if (system) {
        // Everything below finds the profile through TAVIRO_HOME.
        qputenv("TAVIRO_HOME", QFile::encodeName(SystemProfile::folder()));
    }
    SqliteConnection::growPageCachesByPage();
    LocalZoneFile::pin();
    QCoreApplication app(argc, argv);
    LocalZoneFile zone;
    zone.followChanges();
    nameTheProgram();
    // Installed first, so that a signal that comes during start-up ends the program once it is up.
    TerminationSignals termination;
    // Nothing can be kept on a full disk, not even the settings: it waits for room first.
    while (lacksSpace()) {
        if (!waitForSpace(termination)) {
            return 0;
        }
    }
    finishCutShortImport(ProfileFolder::path());
    SettingsStore settings;
    // One recorder at a time owns the settings (the single-instance lock): what it has read
    // stays true until it writes, so the tick need not ask the file every second; another
    // program's change (there is none in normal use) is seen within five seconds.
    settings.keepReadValues(5000);
    SystemClock clock;
    HeadlessPrompts headlessPrompts;
    // Outlives the core, which may still tell something as it ends.
    std::unique_ptr<DesktopNotifications> notifications;
    ServicePrompts servicePrompts;
    Application taviro(settings, clock, system ? static_cast<Prompts&>(servicePrompts) : headlessPrompts);
    // A desktop program started meanwhile shows this recorder's figures rather than refusing.
    taviro.instance().setHolder(InstanceHolder::Recorder);
    if (hasOption(argc, argv, "--take-over")) {
        takeOverFromDesktop(taviro.instance().lockPath());
    }
    StartupSequence::Result started = taviro.start();
    // The disk filled up between the first look and the lock.
    while (started == StartupSequence::Result::CannotStart && lacksSpace()) {
        if (!waitForSpace(termination)) {
            return 0;
        }
        started = taviro.start();
    }
    switch (started) {
    case StartupSequence::Result::Started:
        break;
    case StartupSequence::Result::AlreadyRunning:
        qCritical().noquote() << QCoreApplication::translate(
            "main", "Not recording: another Taviro records for this profile.");
        // Starting again would find it running again: the user service does not restart on it.
        return AnotherTaviroRecords;
    case StartupSequence::Result::CannotStart:
        return 1;
    }
    // Nobody is there to fix it: recording into nothing would lose every session unnoticed.
    if (const QString reason = taviro.notRecordingReason(); !reason.isEmpty()) {
        qCritical().noquote() << QCoreApplication::translate("main", "Not recording: %1").arg(reason);
        return 2;
    }
    std::unique_ptr<RecorderService> service;
    if (system) {
        // Only root can signal the service, and systemd restarts the unit itself: an end from
        // outside ends it, with no copy of its own left behind.
        taviro.setRestarter({});
        service = std::make_unique<RecorderService>(taviro, servicePrompts);
        QString problem;
        if (!service->publishOn(QDBusConnection::systemBus(), &problem)) {
            qCritical().noquote() << QCoreApplication::translate(
                                         "main", "Not recording: the service cannot take its name on the "
                                                 "system bus (%1).")
                                         .arg(problem);
            taviro.exit(ExitReason::EndedBySignal);
            return 1;
        }
    }
    // Recording for a desktop, the recorder tells and asks there what the window would.
    if (!system && hasSessionBus()) {
        notifications = std::make_unique<DesktopNotifications>(QDBusConnection::sessionBus());
        headlessPrompts.setNotifications(notifications.get());
        QObject::connect(&taviro, &Application::hungUp, &app,
                         [&notifications](const QString& entry, const QString& why) {
                             if (notifications->isAvailable()) {
                                 notifications->show(hangUpNotification(entry, why));
                             }
                         });
    }
    if (!system) {
        taviro.superviseUnattended();
    }
    if (const std::optional<QString> conninfo = sharedLogArgument(argc, argv)) {
        SharedLogSettings(settings).setConnectionString(*conninfo);
    }
    std::function<void()> endBySignal;
    endBySignal = [&taviro, &app, &termination, &headlessPrompts, &endBySignal] {
        // A question waiting on the desktop ends first: the code after it goes on with the
        // recording it had, so the exit waits until it has let go.
        if (headlessPrompts.isAsking()) {
            headlessPrompts.endQuestion();
            QTimer::singleShot(20, &app, endBySignal);
            return;
        }
        if (taviro.exit(ExitReason::EndedBySignal) != ExitDecision::Cancel) {
            // A further signal while the loop winds down has nothing left to end.
            termination.disconnect();
            app.quit();
        }
    };
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app, endBySignal);
    // The log's path and key, for a last send once it is closed.
    QString sharingProblem;
    const std::optional<SharedLogSender::Target> sharing =
        SharedLogSender::targetFor(settings, taviro.usageLog(), &sharingProblem);
    taviro.startMonitoring();
    // What the command line prints, kept current for it, so that a status bar's call stays cheap.
    AnswerPublisher answers(ProfileFolder::path(), clock);
    QObject::connect(&taviro.monitor(), &Monitor::onlineChanged, &app, [&answers] { answers.renewAll(); });
    QObject::connect(&taviro, &Application::historyChanged, &app, [&answers] { answers.renewAll(); });
    QObject::connect(&taviro.monitor(), &Monitor::ticked, &app, [&answers] { answers.refresh(); });
    // Start-up's code (the key, the checks, the first backup) is not needed again; nor is a
    // backup's once it is done.
    WorkingSetTrim trim;
    trim.trimAfter(TrimAfterStartMs);
    QObject::connect(&taviro, &Application::backgroundWorkFinished, &trim,
                     [&trim] { trim.trimAfter(TrimAfterWorkMs); });
    const int exitCode = app.exec();
    if (sharing) {
        SharedLogSender::sendRemaining(*sharing, LastSendConnectSeconds);
    }
    return exitCode;
}

} // namespace taviro
