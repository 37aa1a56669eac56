/*
 * Runs the trayer program as a tray host. start finds it on PATH and launches it, returning an
 * empty string on success or a reason otherwise; stop, also run by the destructor, ends it.
 */
#include "TrayHost.h"

#include <QStandardPaths>

namespace taviro {

TrayHost::~TrayHost()
{
    stop();
}

QString TrayHost::start()
{
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    if (trayer.isEmpty()) {
        return QStringLiteral("no tray host: the trayer program is not installed");
    }
    m_process.start(trayer, {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                             QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                             QStringLiteral("--height"), QStringLiteral("24")});
    if (!m_process.waitForStarted()) {
        return QStringLiteral("the tray host did not start");
    }
    return {};
}

void TrayHost::stop()
{
    if (m_process.state() == QProcess::NotRunning) {
        return;
    }
    m_process.terminate();
    // Gives terminate three seconds before falling back to kill.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

} // namespace taviro
