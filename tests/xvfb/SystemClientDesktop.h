#pragma once

#include "MockClock.h"
#include "MockSystemDate.h"
#include "SystemServiceRig.h"
#include "TempProfile.h"

#include "DesktopApplication.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

namespace taviro {

// The desktop program of a person with a profile of their own, started with a SystemServiceRig's
// private bus as its system bus and the rig's simulated connection, so it becomes the service's
// client.
class SystemClientDesktop
{
public:
    explicit SystemClientDesktop(SystemServiceRig& rig)
        : m_clock(QDateTime::currentDateTime())
        , m_systemDate(m_clock)
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", rig.busAddress().toLocal8Bit());
        qputenv("TAVIRO_BACKEND", "simulated");
        qputenv("TAVIRO_SIMULATION", rig.network().path().toLocal8Bit());
        m_settings = std::make_unique<SettingsStore>(m_own.filePath(QStringLiteral("settings.db")));
        m_desktop = std::make_unique<DesktopApplication>(*m_settings, m_clock, &m_systemDate);
    }
    ~SystemClientDesktop()
    {
        m_desktop.reset();
        qunsetenv("TAVIRO_SIMULATION");
        qunsetenv("TAVIRO_BACKEND");
    }

    TempProfile& own() { return m_own; }
    DesktopApplication& program() { return *m_desktop; }
    // Ends the program as its close box would; the service goes on.
    void end() { m_desktop.reset(); }

    // With TAVIRO_SCREENSHOTS set to a folder, `window` is saved there as `name`.
    static void screenshot(const QString& name, const QWidget& window)
    {
        const QString folder = qEnvironmentVariable("TAVIRO_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QTest::qWait(500);
            const QRect frame = window.frameGeometry();
            QGuiApplication::primaryScreen()
                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(QDir(folder).filePath(name));
        }
    }

private:
    TempProfile m_own;
    MockClock m_clock;
    MockSystemDate m_systemDate;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<DesktopApplication> m_desktop;
};

} // namespace taviro
