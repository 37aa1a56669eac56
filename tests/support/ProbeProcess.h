#pragma once

#include <QProcess>
#include <QStringList>

namespace taviro {

// A helper process that answers one line for each line it is sent (see InterfacesProbe.h).
class ProbeProcess
{
public:
    ProbeProcess() = default;
    ~ProbeProcess();
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;

    // Starts `command` (program and arguments) and, when `greeting` is given, waits for that line.
    bool start(const QStringList& command, const QString& greeting = QString());
    // Sends one line and returns the answer line; empty when none came within `timeoutMs`.
    QString ask(const QString& line, int timeoutMs = 20000);
    QStringList askFields(const QString& line) { return ask(line).split(u'\t'); }
    // Closes its input and waits for it to end.
    void finish();
    QString errorOutput();

private:
    QString readLine(int timeoutMs);

    QProcess m_process;
};

} // namespace taviro
