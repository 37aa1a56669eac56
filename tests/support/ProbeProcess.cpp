/*
 * Talks to a helper program one line at a time over its standard input and output. start()
 * launches it, ask() writes a request and reads one reply, and finish(), which the destructor also
 * runs, closes the helper's input and kills it after 5 s.
 */
#include "ProbeProcess.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace taviro {

ProbeProcess::~ProbeProcess()
{
    finish();
}

bool ProbeProcess::start(const QStringList& command, const QString& greeting)
{
    m_process.start(command.first(), command.mid(1));
    if (!m_process.waitForStarted(10000)) {
        return false;
    }
    // A different greeting, or none within 10 s, fails the start even though the process runs.
    return greeting.isEmpty() || readLine(10000) == greeting;
}

QString ProbeProcess::ask(const QString& line, int timeoutMs)
{
    m_process.write(line.toUtf8() + '\n');
    return readLine(timeoutMs);
}

void ProbeProcess::finish()
{
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString ProbeProcess::errorOutput()
{
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}

QString ProbeProcess::readLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        // The wait is at least 1 ms, so a remaining time of 0 or -1 never turns into an endless
        // wait.
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    QString line = QString::fromUtf8(m_process.readLine());
    if (line.endsWith(u'\n')) {
        line.chop(1);
    }
    return line;
}

} // namespace taviro
