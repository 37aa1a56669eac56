/*
 * Wraps a QProcess that runs the program with --headless, giving it its profile folder, backend
 * and simulation file through environment variables. The setters, runAsUser and runInNamespace
 * shape the command before start(). output() gathers standard error into m_output as it goes. The
 * waits and kill() each gather it once more at the end, so text written just before an exit is
 * still there afterwards.
 */
#include "HeadlessProgram.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>

#include <csignal>

namespace taviro {

HeadlessProgram::HeadlessProgram(const QString& binary, const QString& profileFolder,
                                 const QString& simulationFile)
{
    // Starts from this process's own environment so that everything else it holds still reaches
    // the program; only the three TAVIRO_ values are put on top.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIRO_HOME"), profileFolder);
    environment.insert(QStringLiteral("TAVIRO_BACKEND"), QStringLiteral("simulated"));
    environment.insert(QStringLiteral("TAVIRO_SIMULATION"), simulationFile);
    m_process.setProcessEnvironment(environment);
    m_process.setProgram(binary);
    m_process.setArguments({QStringLiteral("--headless")});
}

HeadlessProgram::~HeadlessProgram()
{
    if (m_process.state() != QProcess::NotRunning) {
        kill();
    }
}

void HeadlessProgram::setEnvironmentValue(const QString& name, const QString& value)
{
    QProcessEnvironment environment = m_process.processEnvironment();
    environment.insert(name, value);
    m_process.setProcessEnvironment(environment);
}

// Wraps the current program in setpriv, which sets real and effective user and group to `id` and
// drops supplementary groups. The argument list is rebuilt from scratch, so arguments added before
// are lost and addArgument must come after this call.
void HeadlessProgram::runAsUser(uint id)
{
    const QString binary = m_process.program();
    const QString user = QString::number(id);
    m_process.setProgram(QStringLiteral("/usr/bin/setpriv"));
    m_process.setArguments({QStringLiteral("--reuid=") + user, QStringLiteral("--regid=") + user,
                            QStringLiteral("--clear-groups"), binary, QStringLiteral("--headless")});
}

// Like runAsUser, this keeps only the binary and --headless, so addArgument must come afterwards;
// it also overwrites the simulated backend that the constructor set.
void HeadlessProgram::runInNamespace(const QString& name)
{
    setEnvironmentValue(QStringLiteral("TAVIRO_BACKEND"), QString());
    const QString binary = m_process.program();
    m_process.setProgram(QStringLiteral("ip"));
    m_process.setArguments(
        {QStringLiteral("netns"), QStringLiteral("exec"), name, binary, QStringLiteral("--headless")});
}

void HeadlessProgram::addArgument(const QString& argument)
{
    m_process.setArguments(m_process.arguments() << argument);
}

bool HeadlessProgram::start()
{
    m_process.start();
    return m_process.waitForStarted();
}

QString HeadlessProgram::output()
{
    m_output += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_output;
}

// Polls in steps of at most 100 ms. The last check, made once the deadline passes or the process
// ends, reads what arrived since the previous look, so text written just before the exit still
// counts.
bool HeadlessProgram::waitForOutput(const QString& text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!output().contains(text)) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            return output().contains(text);
        }
        m_process.waitForReadyRead(100);
    }
    return true;
}

void HeadlessProgram::sendSignal(int signalNumber)
{
    // A program that has already ended has no id: kill(0) would signal this test's own group.
    if (m_process.processId() > 0) {
        ::kill(static_cast<pid_t>(m_process.processId()), signalNumber);
    }
}

int HeadlessProgram::endWith(int signalNumber, int timeoutMs)
{
    sendSignal(signalNumber);
    return waitForExit(timeoutMs);
}

int HeadlessProgram::waitForExit(int timeoutMs)
{
    if (!m_process.waitForFinished(timeoutMs) || m_process.exitStatus() != QProcess::NormalExit) {
        output();
        return -1;
    }
    output();
    return m_process.exitCode();
}

void HeadlessProgram::kill()
{
    m_process.kill();
    m_process.waitForFinished();
    output();
}

} // namespace taviro
