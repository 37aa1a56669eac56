// taviro-cli: the command line, `--headless` and the way to the desktop program, on QtCore alone,
// so that a call loads no window library. People run it as taviro, whose front answers a status
// bar's calls itself while a recorder publishes them. The desktop program is taviro-desktop.
#include "CommandLine.h"
#include "HeadlessMain.h"
#include "base/SystemClock.h"
#include "cli/CliRunner.h"
#include "storage/ProfileFolder.h"

#include <QCoreApplication>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace taviro;

namespace {

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

int refuse(const QString& error, const QString& hint)
{
    print(stderr, QStringLiteral("taviro: ") + error + u'\n' + hint + u'\n');
    return CliOutcome::BadInput;
}

// `taviro status`, `log`, `totals`, `accounts`, `alert`: reads the profile read-only beside a
// running recorder; no display is needed and nothing is written.
int runCommandLine(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    nameTheProgram();
    const ParsedCommandLine parsed = CommandLine::parse(QCoreApplication::arguments());
    if (!parsed.help.isEmpty()) {
        print(stdout, parsed.help);
        return CliOutcome::Done;
    }
    if (!parsed.request) {
        return refuse(parsed.error, parsed.hint);
    }
    SystemClock clock;
    const CliOutcome outcome =
        CliRunner(ProfileFolder::location(), clock).run(*parsed.request, [](const QString& text) {
            print(stdout, text);
        });
    if (!outcome.errors.isEmpty()) {
        print(stderr, QStringLiteral("taviro: ") + outcome.errors + u'\n');
    }
    return outcome.exitStatus;
}

// A program beside this one (the build tree), else in the programs' folder (this one is
// installed apart, out of the PATH); empty when there is none.
std::string installedProgram(const char* name)
{
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length > 0) {
        std::string path(self.data(), std::size_t(length));
        path = path.substr(0, path.rfind('/') + 1) + name;
        if (::access(path.c_str(), X_OK) == 0) {
            return path;
        }
    }
    const std::string path = std::string(TAVIRO_BINDIR "/") + name;
    return ::access(path.c_str(), X_OK) == 0 ? path : std::string();
}

// Qt aborts a window program that finds no display; say what to do instead.
bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")) {
        return true; // offscreen, vnc, eglfs...: nothing to connect to
    }
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int runDesktop(char* argv[])
{
    const std::string desktop = installedProgram("taviro-desktop");
    if (desktop.empty()) {
        print(stderr, QCoreApplication::translate(
                          "main", "taviro: the desktop program is not installed (package taviro). Record "
                                  "without a window with \"taviro --headless\", or read the figures with a "
                                  "command: \"taviro --help\".\n"));
        return 1;
    }
    if (!hasDisplay()) {
        print(stderr, QCoreApplication::translate(
                          "main", "taviro: there is no display for the window. Record without a window with "
                                  "\"taviro --headless\", or read the figures with a command: \"taviro "
                                  "--help\".\n"));
        return 1;
    }
    ::execv(desktop.c_str(), argv);
    print(stderr, QStringLiteral("taviro: ") + QString::fromStdString(desktop) + QStringLiteral(": ") +
                      QString::fromLocal8Bit(std::strerror(errno)) + u'\n');
    return 1;
}

// `taviro --headless` becomes taviro-recorder, the same program without the command line.
int runRecorder(int argc, char* argv[])
{
    if (const std::string recorder = installedProgram("taviro-recorder"); !recorder.empty()) {
        ::execv(recorder.c_str(), argv);
    }
    return runHeadless(argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    const QString first = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (first == u"--version") {
        print(stdout, QStringLiteral("taviro " TAVIRO_VERSION "\n"));
        return 0;
    }
    if (first == u"--help" || first == u"-h") {
        print(stdout,
              QStringLiteral("Usage: taviro [--minimized] | taviro --headless | taviro --version\n\n") +
                  CommandLine::usage());
        return 0;
    }
    if (CommandLine::isCommand(first)) {
        return runCommandLine(argc, argv);
    }
    if (first == u"--headless") {
        return runRecorder(argc, argv);
    }
    // "--minimized" is what the login autostart passes.
    if (argc == 1 || (argc == 2 && first == u"--minimized")) {
        return runDesktop(argv);
    }
    const QString hint = QCoreApplication::translate("main", "Try \"taviro --help\".");
    if (CommandLine::isCommandOption(first)) {
        return refuse(QCoreApplication::translate("main", "%1 is an option of a command; name the command "
                                                          "first, as in \"taviro status %1\".")
                          .arg(first),
                      hint);
    }
    const QString wrong = first == u"--minimized" ? QString::fromLocal8Bit(argv[2]) : first;
    return refuse(wrong.startsWith(u'-')
                      ? QCoreApplication::translate("main", "Unknown option \"%1\".").arg(wrong)
                      : QCoreApplication::translate("main", "Unknown command \"%1\".").arg(wrong),
                  hint);
}
