#include "HeadlessMain.h"

#include "TerminationSignals.h"
#include "app/Application.h"
#include "base/LocalZoneFile.h"
#include "base/SystemClock.h"
#include "base/Translations.h"
#include "base/WorkingSetTrim.h"
#include "prompts/HeadlessPrompts.h"
#include "storage/FolderWriteProbe.h"
#include "storage/ProfileFolder.h"
#include "storage/SettingsStore.h"
#include "storage/SqliteConnection.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>
#include <QTimer>

#include <malloc.h>

namespace taviro {

namespace {

constexpr int TrimAfterStartMs = 10'000;
constexpr int TrimAfterWorkMs = 5'000;
constexpr int WaitForSpaceMs = 5'000;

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
        QTextStream(stderr) << QCoreApplication::translate(
                                   "main", "Waiting for free space on the disk to start recording: %1.")
                                   .arg(ProfileFolder::writeProblem(ProfileFolder::path()))
                            << Qt::endl;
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
    // One heap for every thread: the backup's thread would otherwise keep an arena of its own
    // resident for the rest of the run.
    mallopt(M_ARENA_MAX, 1);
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
    SettingsStore settings;
    // One recorder at a time owns the settings (the single-instance lock): what it has read
    // stays true until it writes, so the tick need not ask the file every second; another
    // program's change (there is none in normal use) is seen within five seconds.
    settings.keepReadValues(5000);
    SystemClock clock;
    HeadlessPrompts prompts;
    Application taviro(settings, clock, prompts);
    // A desktop program started meanwhile shows this recorder's figures rather than refusing.
    taviro.instance().setHolder(InstanceHolder::Recorder);
    StartupSequence::Result started = taviro.start();
    // The disk filled up between the first look and the lock.
    while (started == StartupSequence::Result::CannotStart && lacksSpace()) {
        if (!waitForSpace(termination)) {
            return 0;
        }
        started = taviro.start();
    }
    if (started != StartupSequence::Result::Started) {
        return 1;
    }
    // Nobody is there to fix it: recording into nothing would lose every session unnoticed.
    if (const QString reason = taviro.notRecordingReason(); !reason.isEmpty()) {
        QTextStream(stderr) << QCoreApplication::translate("main", "Not recording: %1").arg(reason) << '\n';
        return 2;
    }
    taviro.superviseUnattended();
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app,
                     [&taviro, &app, &termination] {
                         if (taviro.exit(ExitReason::EndedBySignal) != ExitDecision::Cancel) {
                             // A further signal while the loop winds down has nothing left to end.
                             termination.disconnect();
                             app.quit();
                         }
                     });
    taviro.startMonitoring();
    // Start-up's code (the key, the checks, the first backup) is not needed again; nor is a
    // backup's once it is done.
    WorkingSetTrim trim;
    trim.trimAfter(TrimAfterStartMs);
    QObject::connect(&taviro, &Application::backgroundWorkFinished, &trim,
                     [&trim] { trim.trimAfter(TrimAfterWorkMs); });
    return app.exec();
}

} // namespace taviro
