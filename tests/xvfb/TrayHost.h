#pragma once

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

namespace taviro {

// A tray host (Debian's trayer) on the test's X server, which embeds tray icons as a desktop's
// panel would.
class TrayHost
{
public:
    ~TrayHost() { stop(); }

    // Empty once the host runs and the tray is there; otherwise why not, for the test's skip.
    QString start()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            return QStringLiteral("needs an X server (run under xvfb-run)");
        }
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (trayer.isEmpty()) {
            return QStringLiteral("no tray host: the trayer program is not installed");
        }
        m_process.start(trayer,
                        {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                         QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                         QStringLiteral("--height"), QStringLiteral("24")});
        if (!m_process.waitForStarted()) {
            return QStringLiteral("the tray host did not start");
        }
        if (!QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000)) {
            return QStringLiteral("the tray host started but no tray appeared");
        }
        return {};
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) {
            return;
        }
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

private:
    QProcess m_process;
};

} // namespace taviro
