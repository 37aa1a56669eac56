/*
 * Follows a windowless recorder's figures once a second for a desktop program. A timer calls
 * refresh, which checks whether the profile's instance lock is held and reads the status through a
 * UsageReader kept open between reads. It then pushes the result into the window's figure objects.
 * start reads at once, before arming the timer, so the first figures do not wait a second.
 */
#include "cli/RecorderWatch.h"

#include "accounts/CostFigures.h"
#include "accounts/MonthPlans.h"
#include "accounts/RemainingFigures.h"
#include "accounts/UsageFigures.h"
#include "app/InstanceHolder.h"
#include "cli/StatusFiguresShown.h"
#include "cli/UsageReader.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLogError.h"

#include <QDir>

#include <exception>

namespace taviro {

RecorderWatch::RecorderWatch(const QString& profileFolder, const Clock& clock, UsageFigures& figures,
                             RemainingFigures& remaining, CostFigures& costs, MonthPlans& plans,
                             QObject* parent)
    : QObject(parent)
    , m_profileFolder(profileFolder)
    , m_clock(clock)
    , m_figures(figures)
    , m_remaining(remaining)
    , m_costs(costs)
    , m_plans(plans)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &RecorderWatch::refresh);
}

RecorderWatch::~RecorderWatch() = default;

void RecorderWatch::start()
{
    refresh();
    m_timer.start();
}

void RecorderWatch::openLogReadOnly(UsageLog& log, const QString& profileFolder)
{
    SettingsStore settings(QDir(profileFolder).filePath(QStringLiteral("settings.db")),
                           SettingsStore::Access::ReadOnly);
    UsageReader::openLog(log, settings, profileFolder);
}

void RecorderWatch::refresh()
{
    const bool runs =
        runningInstanceHolder(QDir(m_profileFolder).filePath(QStringLiteral("taviro.lock"))).has_value();
    // Kept so the session's fields can be compared after the read.
    const StatusFigures before = m_status;
    try {
        // Opening costs the key's derivation: the reader stays open and reads afresh each time.
        if (!m_reader) {
            // Created inside the try, so a failure to open is kept as readError, m_reader stays
            // empty, and opening is tried again on the next tick.
            m_reader = std::make_unique<UsageReader>(m_profileFolder, m_clock);
        }
        m_status = m_reader->status();
        m_readError.clear();
        // Only after a read that succeeded, so a failed one leaves the window's figures as they
        // were.
        show();
    } catch (const UsageLogError& error) {
        m_readError = error.message();
    } catch (const std::exception& error) {
        // Read again at the next second; the figures shown stay as they were.
        m_readError = QString::fromUtf8(error.what());
    }
    // m_recorderRuns starts true, so a first refresh with no lock holder emits
    // recorderRunsChanged(false); while the recorder keeps running, nothing is emitted.
    if (runs != m_recorderRuns) {
        m_recorderRuns = runs;
        emit recorderRunsChanged(runs);
    }
    emit refreshed();
    // After a failed read, m_status is unchanged, so this compares equal and no signal follows.
    if (before.online != m_status.online || before.sessionStart != m_status.sessionStart ||
        before.recording != m_status.recording) {
        emit sessionChanged();
    }
}

void RecorderWatch::show()
{
    showStatusFigures(m_status, m_figures, m_remaining, m_costs);
    showStatusPlans(m_status, m_plans);
}

} // namespace taviro
