/*
 * Builds the rig's parts in member order and points the backend variables at the simulated network
 * file before the first Application is made. The destructor drops the Application before clearing
 * those variables.
 */
#include "MonitorRig.h"

namespace taviro {

MonitorRig::MonitorRig(const QDateTime& start)
    : clock(start)
    , network(profile.filePath(QStringLiteral("simulation.json")), {Account})
{
    qputenv("TAVIRO_BACKEND", "simulated");
    qputenv("TAVIRO_SIMULATION", network.path().toLocal8Bit());
    settings = std::make_unique<SettingsStore>(profile.filePath(QStringLiteral("settings.db")));
    startProgram();
}

MonitorRig::~MonitorRig()
{
    m_app.reset();
    qunsetenv("TAVIRO_BACKEND");
    qunsetenv("TAVIRO_SIMULATION");
}

void MonitorRig::startProgram()
{
    // The old Application is destroyed before the new one is built, so two never run on the same
    // settings at once.
    m_app.reset();
    m_app = std::make_unique<Application>(*settings, clock, prompts, &systemDate);
    m_app->setRestarter([] { return true; });
    m_app->start();
    m_app->monitor().setActive(true);
}

void MonitorRig::shutDown()
{
    m_app->exit(ExitReason::ByCode);
}

void MonitorRig::tickAfter(qint64 seconds)
{
    clock.advanceSeconds(seconds);
    m_app->monitor().tick();
}

void MonitorRig::tickFor(qint64 seconds)
{
    for (qint64 i = 0; i < seconds; ++i) {
        tickAfter(1);
    }
}

} // namespace taviro
