#pragma once

#include "MockClock.h"
#include "MockSystemDate.h"
#include "ScriptedPrompts.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "app/Application.h"
#include "storage/SettingsStore.h"

#include <memory>

namespace taviro {

// The whole program without windows in a fresh profile: real settings, a real encrypted log and
// the simulated connection backend, with the clock, the prompts and the system date in the test's
// hands. Starts like the program does; the monitor ticks only when the test calls tick().
class MonitorRig
{
public:
    static inline const QString Account = QStringLiteral("Home ISP");

    explicit MonitorRig(const QDateTime& start = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0)));
    ~MonitorRig();

    // Builds the program and runs its start-up; done by the constructor, again after shutDown().
    void startProgram();
    // Ends the program as an exit by code does.
    void shutDown();

    // Moves the clock on and ticks once.
    void tickAfter(qint64 seconds = 1);
    // Ticks once a second for `seconds` seconds.
    void tickFor(qint64 seconds);

    Application& app() { return *m_app; }
    UsageLog& log() { return m_app->usageLog(); }
    // The row as the log holds it once the recorder has written its figures of this second
    // (which it otherwise does once a minute).
    std::optional<SessionRow> row(const QDate& date, const QTime& timeLogOn)
    {
        if (log().isOpen()) {
            m_app->recorder().writeRunningRow();
        }
        return log().row({date, timeLogOn});
    }

    TempProfile profile;
    MockClock clock;
    ScriptedPrompts prompts;
    MockSystemDate systemDate{clock};
    SimulatedNetwork network;
    std::unique_ptr<SettingsStore> settings;

private:
    std::unique_ptr<Application> m_app;
};

} // namespace taviro
