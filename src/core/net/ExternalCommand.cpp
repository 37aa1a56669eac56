/*
 * Turns a configured command line into a program and its arguments, with the entry name put in,
 * and runs it as a child process without a shell. The run waits in a local event loop, so other
 * events keep being handled, until the process finishes, fails to start or reaches a deadline. The
 * process's state afterwards decides which DialResult is returned, and a nonzero exit also carries
 * the last line of error output.
 */
#include "net/ExternalCommand.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>

namespace taviro {

namespace {

// The last line the command wrote on its error output, which usually says what went wrong.
QString lastLineOf(const QByteArray& output)
{
    // Trimming before the split keeps a trailing newline from leaving an empty last line:
    // "warning\nno carrier\n" gives "no carrier". The reason is cut to 300 characters.
    const QStringList lines = QString::fromLocal8Bit(output).trimmed().split(u'\n');
    return lines.isEmpty() ? QString() : lines.last().trimmed().left(300);
}

} // namespace

ExternalCommand::ExternalCommand(const QString& commandLine, const QString& entryName)
{
    // The name goes in after splitting, so a name with spaces or quotes still stays inside its one
    // argument.
    m_arguments = QProcess::splitCommand(commandLine);
    for (QString& argument : m_arguments) {
        argument.replace(QStringLiteral("%1"), entryName);
    }
}

QString ExternalCommand::program() const
{
    return m_arguments.value(0);
}

QStringList ExternalCommand::arguments() const
{
    return m_arguments.mid(1);
}

DialResult ExternalCommand::run(const QString& purpose, int timeoutSeconds) const
{
    if (isEmpty()) {
        return DialResult::failure(QStringLiteral("No %1 command is set.").arg(purpose));
    }
    QProcess process;
    process.setProgram(program());
    process.setArguments(arguments());
    // Input comes from the null device so the command cannot wait for typing, and standard output
    // is thrown away; only error output is kept, for the failure message.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only FailedToStart ends the wait here; the process never runs, so no finished signal would
    // follow. Other errors are left to finished or to the deadline.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            loop.quit();
        }
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);

    process.start();
    // Any timeout below one second, zero or negative, becomes one second, although the timeout
    // message still shows the configured number.
    deadline.start(std::max(1, timeoutSeconds) * 1000);
    // When start() has already failed at once, the error signal fired before the loop existed, so
    // the loop is skipped rather than left waiting for the deadline.
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart) {
        loop.exec();
    }

    if (process.error() == QProcess::FailedToStart) {
        return DialResult::failure(QStringLiteral("The %1 command \"%2\" could not be started: %3")
                                       .arg(purpose, program(), process.errorString()));
    }
    // Still running here means the deadline ended the loop; the process is killed and given up to
    // two seconds to be reaped.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
        return DialResult::failure(
            QStringLiteral("The %1 command did not finish within %2 seconds and was stopped.")
                .arg(purpose)
                .arg(timeoutSeconds));
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        return DialResult::failure(QStringLiteral("The %1 command ended abnormally.").arg(purpose));
    }
    if (process.exitCode() != 0) {
        const QString reason = lastLineOf(process.readAllStandardError());
        QString message =
            QStringLiteral("The %1 command failed with exit code %2.").arg(purpose).arg(process.exitCode());
        if (!reason.isEmpty()) {
            message += u' ' + reason;
        }
        return DialResult::failure(message);
    }
    return DialResult::success();
}

} // namespace taviro
