#include "monitor/Application.h"
#include "monitor/HeadlessPrompts.h"
#include "monitor/SystemClock.h"
#include "monitor/TerminationSignals.h"
#include "storage/SettingsStore.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace taviro;

namespace {

// The monitor and the recording without any window: for servers and routers, and for tests of
// whole processes. Messages go to standard error; SIGTERM, SIGINT and SIGHUP end it as an exit.
int runHeadless(QCoreApplication& app)
{
    SettingsStore settings;
    SystemClock clock;
    HeadlessPrompts prompts;
    Application taviro(settings, clock, prompts);
    // Installed first, so that a signal that comes during start-up ends the program once it is up.
    TerminationSignals termination;
    if (taviro.start() == StartupSequence::Result::AlreadyRunning) {
        return 1;
    }
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app,
                     [&taviro, &app, &termination] {
                         if (taviro.exit(UnloadMode::TaskManager) != ExitDecision::Cancel) {
                             // A further signal while the loop winds down has nothing left to end.
                             termination.disconnect();
                             app.quit();
                         }
                     });
    taviro.startMonitoring();
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("taviro"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVIRO_VERSION));
    if (QCoreApplication::arguments().contains(QStringLiteral("--headless"))) {
        return runHeadless(app);
    }
    QTextStream(stderr) << QStringLiteral("Taviro %1: the window is not built yet; run it with --headless.\n")
                               .arg(QStringLiteral(TAVIRO_VERSION));
    return 1;
}
