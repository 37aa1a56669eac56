#include "DesktopApplication.h"

#include "HeadlessMain.h"
#include "TerminationSignals.h"
#include "base/SystemClock.h"
#include "storage/SettingsStore.h"

#include <QApplication>
#include <QSessionManager>

#include <array>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace taviro;

namespace {

bool asksFor(int argc, char* argv[], const char* option)
{
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], option) == 0) {
            return true;
        }
    }
    return false;
}

// The recorder beside this program: `taviro --headless` becomes taviro-recorder, so that a
// headless run never keeps the window libraries in memory. Returns only when it cannot be run.
void execRecorderBeside(char* argv[])
{
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) {
        return;
    }
    std::string recorder(self.data(), std::size_t(length));
    recorder = recorder.substr(0, recorder.rfind('/') + 1) + "taviro-recorder";
    ::execv(recorder.c_str(), argv);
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
    // Ended while starting (a signal during the welcome): its quit came before the loop.
    if (taviro.hasEnded()) {
        return 0;
    }
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    if (asksFor(argc, argv, "--headless")) {
        execRecorderBeside(argv);
        return runHeadless(argc, argv);
    }
    return runDesktop(argc, argv);
}
