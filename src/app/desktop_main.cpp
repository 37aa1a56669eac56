// taviro-desktop: the desktop program with its window and tray icon. `taviro` starts it when it
// is given no command.
#include "DesktopApplication.h"
#include "HeadlessMain.h"
#include "TerminationSignals.h"
#include "base/LocalZoneFile.h"
#include "base/SystemClock.h"
#include "storage/SettingsStore.h"

#include <QApplication>
#include <QSessionManager>

using namespace taviro;

// "--minimized", which the login autostart passes, needs nothing of its own: every start but the
// very first goes to the tray.
int main(int argc, char* argv[])
{
    // Before QApplication starts its threads.
    LocalZoneFile::pin();
    QApplication app(argc, argv);
    LocalZoneFile zone;
    zone.followChanges();
    nameTheProgram();
    QGuiApplication::setDesktopFileName(QStringLiteral("taviro"));
    // The program lives in the tray: closing or hiding its window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    SettingsStore settings;
    // While it runs this program is the one that writes the settings (the single-instance lock):
    // what it has read stays true until it writes, so the tick need not ask the file every second;
    // another program's change (there is none in normal use) is seen within five seconds.
    settings.keepReadValues(5000);
    SystemClock clock;
    DesktopApplication taviro(settings, clock);
    QObject::connect(&taviro, &DesktopApplication::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &taviro,
                     [&taviro] { taviro.requestExit(ExitReason::EndedBySignal); });
    // The recorder service asks for the recording (taviro-recorder --take-over).
    QObject::connect(&termination, &TerminationSignals::handOverRequested, &taviro,
                     &DesktopApplication::handOverToRecorder);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &taviro,
                     [&taviro](QSessionManager&) { taviro.requestExit(ExitReason::SessionEnd); });
    if (!taviro.start()) {
        return 1;
    }
    // Ended while starting (a signal during the welcome): its quit came before the loop.
    if (taviro.hasEnded()) {
        return 0;
    }
    return app.exec();
}
