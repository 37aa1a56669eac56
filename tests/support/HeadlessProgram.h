#pragma once

#include <QProcess>
#include <QString>

namespace taviro {

// A real `taviro --headless` process on a given profile folder and simulation file, for tests
// that start, end and kill the program.
class HeadlessProgram
{
public:
    HeadlessProgram(const QString& binary, const QString& profileFolder, const QString& simulationFile);
    ~HeadlessProgram();

    // Before start(): a further environment variable (a locale, say) and the working folder.
    void setEnvironmentValue(const QString& name, const QString& value);
    void setWorkingDirectory(const QString& folder) { m_process.setWorkingDirectory(folder); }
    // Runs the program as another user (the caller must be root), for files that user may not write.
    void runAsUser(uint id);
    // Runs the program inside the network namespace `name` ("ip netns exec", which replaces
    // itself with the program, so signals reach the program), on the connection backend named
    // by the setting "ConnectionBackend" unless TAVIRO_BACKEND is set again.
    void runInNamespace(const QString& name);

    bool start();
    // Waits until standard error holds `text`; false when the time is up or the process ended.
    bool waitForOutput(const QString& text, int timeoutMs = 10'000);
    qint64 processId() const { return m_process.processId(); }
    // Everything written to standard error so far.
    QString output();
    // Sends `signalNumber` (SIGSTOP and SIGCONT hold the program between two ticks).
    void sendSignal(int signalNumber);
    // Sends `signalNumber` and waits for the end; the exit code, or -1 when it did not end cleanly.
    int endWith(int signalNumber, int timeoutMs = 15'000);
    // Waits for an end that the program reaches by itself.
    int waitForExit(int timeoutMs = 15'000);
    // Kills with SIGKILL, leaving everything as a crash would.
    void kill();

private:
    QProcess m_process;
    QString m_output;
};

} // namespace taviro
