#include "CommandLine.h"
#include "DesktopApplication.h"
#include "HeadlessMain.h"
#include "TerminationSignals.h"
#include "base/SystemClock.h"
#include "cli/CliRunner.h"
#include "storage/ProfileFolder.h"
#include "storage/SettingsStore.h"

#include <QApplication>
#include <QSessionManager>

#include <array>
#include <cstdio>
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

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// `taviro status`, `log`, `totals`, `accounts`, `alert`: reads the profile read-only beside a
// running recorder; no display is needed and nothing is written.
int runCommandLine(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    nameTheProgram();
    QString error;
    const std::optional<CliRequest> request = CommandLine::parse(QCoreApplication::arguments(), error);
    if (!request) {
        print(stderr, QStringLiteral("taviro: ") + error + u'\n' + CommandLine::usage());
        return CliOutcome::BadInput;
    }
    SystemClock clock;
    const CliOutcome outcome = CliRunner(ProfileFolder::path(), clock).run(*request);
    print(stdout, outcome.output);
    if (!outcome.errors.isEmpty()) {
        print(stderr, QStringLiteral("taviro: ") + outcome.errors + u'\n');
    }
    return outcome.exitStatus;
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
    // Answered before any application object, so that they need no display.
    if (asksFor(argc, argv, "--version")) {
        print(stdout, QStringLiteral("taviro " TAVIRO_VERSION "\n"));
        return 0;
    }
    if (asksFor(argc, argv, "--help") || asksFor(argc, argv, "-h")) {
        print(stdout, QStringLiteral("Usage: taviro [--minimized] | taviro --headless | taviro --version\n") +
                          CommandLine::usage());
        return 0;
    }
    if (CommandLine::isCommand(QStringList{QString(), QString::fromLocal8Bit(argc > 1 ? argv[1] : "")})) {
        return runCommandLine(argc, argv);
    }
    if (asksFor(argc, argv, "--headless")) {
        execRecorderBeside(argv);
        return runHeadless(argc, argv);
    }
    return runDesktop(argc, argv);
}
