#include "DesktopApplication.h"

#include "TerminationSignals.h"
#include "app/Application.h"
#include "base/SystemClock.h"
#include "base/Translations.h"
#include "prompts/HeadlessPrompts.h"
#include "storage/SettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSessionManager>

#include <cstring>

using namespace taviro;

namespace {

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("taviro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVIRO_VERSION));
    installTranslations(QLocale::system(), installedTranslationsFolder());
}

bool asksFor(int argc, char* argv[], const char* option)
{
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], option) == 0) {
            return true;
        }
    }
    return false;
}

// The monitor and the recording without any window: for servers and routers, and for tests of
// whole processes. Messages go to standard error; SIGTERM, SIGINT and SIGHUP end it as an exit.
int runHeadless(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    nameTheProgram();
    SettingsStore settings;
    SystemClock clock;
    HeadlessPrompts prompts;
    Application taviro(settings, clock, prompts);
    // Installed first, so that a signal that comes during start-up ends the program once it is up.
    TerminationSignals termination;
    if (taviro.start() == StartupSequence::Result::AlreadyRunning) {
        return 1;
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
    return app.exec();
}

// The desktop program. "--minimized", which the login autostart passes, needs nothing of its
// own: every start but the very first goes to the tray.
int runDesktop(int argc, char* argv[])
{
    QApplication app(argc, argv);
    nameTheProgram();
    QGuiApplication::setDesktopFileName(QStringLiteral("taviro"));
    // The program lives in the tray: closing or hiding its window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    SettingsStore settings;
    SystemClock clock;
    DesktopApplication taviro(settings, clock);
    QObject::connect(&taviro, &DesktopApplication::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &taviro,
                     [&taviro] { taviro.requestExit(ExitReason::EndedBySignal); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &taviro,
                     [&taviro](QSessionManager&) { taviro.requestExit(ExitReason::SessionEnd); });
    if (!taviro.start()) {
        return 1;
    }
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    if (asksFor(argc, argv, "--headless")) {
        return runHeadless(argc, argv);
    }
    return runDesktop(argc, argv);
}
