#pragma once

#include "DesktopApplication.h"
#include "MockClock.h"
#include "MockSystemDate.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"

#include "storage/SettingsStore.h"

#include <functional>
#include <memory>

namespace taviro {

// The desktop program in one process on a fresh profile: real settings and log, the simulated
// connection, and a clock that moves when the test says. The monitor ticks only when the test
// calls tick(); a restart of the program is counted, not made.
class DesktopRig
{
public:
    static inline const QString HomeIsp = QStringLiteral("Home ISP");
    static inline const QString BobsMobile = QStringLiteral("Bob's Mobile");

    DesktopRig()
        : network(profile.filePath(QStringLiteral("simulation.json")), {HomeIsp, BobsMobile})
        , settings(profile.filePath(QStringLiteral("settings.db")))
    {
        qputenv("TAVIRO_BACKEND", "simulated");
        qputenv("TAVIRO_SIMULATION", network.path().toLocal8Bit());
    }

    ~DesktopRig()
    {
        m_app.reset();
        qunsetenv("TAVIRO_BACKEND");
        qunsetenv("TAVIRO_SIMULATION");
    }

    DesktopRig(const DesktopRig&) = delete;
    DesktopRig& operator=(const DesktopRig&) = delete;

    // Builds the program and starts it as the executable does; false when it refused to run.
    bool startProgram()
    {
        m_app.reset();
        m_app = std::make_unique<DesktopApplication>(settings, clock, &systemDate);
        if (beforeStart) {
            beforeStart(*m_app);
        }
        m_app->core().setRestarter([this] { return ++restarts > 0; });
        const bool started = m_app->start();
        m_app->core().monitor().stop();
        return started;
    }

    // Ends the program as an exit by code does and starts it again.
    bool restartProgram()
    {
        m_app->requestExit(ExitReason::ByCode);
        return startProgram();
    }

    void tickAfter(qint64 seconds)
    {
        clock.advanceSeconds(seconds);
        m_app->core().monitor().tick();
    }

    // The welcome has been seen: the program starts in the tray.
    void markNotFirstRun()
    {
        settings.writeSetting(QStringLiteral("Options"), QStringLiteral("NotFirstRun"), QStringLiteral("1"));
    }

    // Runs on each new program before it starts (a test's own notification server, say).
    std::function<void(DesktopApplication&)> beforeStart;

    DesktopApplication& app() { return *m_app; }
    MainWindow& window() { return m_app->window(); }
    // A widget of the main window by its object name.
    template <typename T = QWidget> T* find(const char* name)
    {
        return window().findChild<T*>(QString::fromLatin1(name));
    }

    TempProfile profile;
    MockClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0))};
    MockSystemDate systemDate{clock};
    SimulatedNetwork network;
    SettingsStore settings;
    int restarts = 0;

private:
    std::unique_ptr<DesktopApplication> m_app;
};

} // namespace taviro
