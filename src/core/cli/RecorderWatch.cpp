#include "cli/RecorderWatch.h"

#include "accounts/CostFigures.h"
#include "accounts/MonthPlans.h"
#include "accounts/RemainingFigures.h"
#include "accounts/UsageFigures.h"
#include "app/InstanceHolder.h"
#include "cli/MachineValues.h"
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
    const StatusFigures before = m_status;
    try {
        // Opening costs the key's derivation: the reader stays open and reads afresh each time.
        if (!m_reader) {
            m_reader = std::make_unique<UsageReader>(m_profileFolder, m_clock);
        }
        m_status = m_reader->status();
        m_readError.clear();
        show();
    } catch (const UsageLogError& error) {
        m_readError = error.message();
    } catch (const std::exception& error) {
        // Read again at the next second; the figures shown stay as they were.
        m_readError = QString::fromUtf8(error.what());
    }
    if (runs != m_recorderRuns) {
        m_recorderRuns = runs;
        emit recorderRunsChanged(runs);
    }
    emit refreshed();
    if (before.online != m_status.online || before.sessionStart != m_status.sessionStart ||
        before.recording != m_status.recording) {
        emit sessionChanged();
    }
}

void RecorderWatch::show()
{
    const auto setPeriod = [this](UsagePeriod period, const PeriodFigures* figures) {
        m_figures.setNumber(period, UsageKind::Time, figures ? hoursOf(figures->seconds) : 0);
        m_figures.setNumber(period, UsageKind::Data, figures ? megabytesOf(figures->bytes) : 0);
        m_remaining.set(period, UsageKind::Time,
                        figures ? figures->remainingTime : RemainingFigures::Remaining{});
        m_remaining.set(period, UsageKind::Data,
                        figures ? figures->remainingData : RemainingFigures::Remaining{});
    };
    setPeriod(UsagePeriod::Session, m_status.session ? &*m_status.session : nullptr);
    const AccountFigures* account = m_status.figures ? &*m_status.figures : nullptr;
    setPeriod(UsagePeriod::Daily, account ? &account->today : nullptr);
    setPeriod(UsagePeriod::Monthly, account ? &account->month : nullptr);
    setPeriod(UsagePeriod::Total, account ? &account->total : nullptr);
    if (account) {
        m_costs.setCosts(account->costs.account, account->costs.phone);
    } else {
        m_costs.clear();
    }
    m_plans.set(m_status.timePlan.value_or(MonthPlan{}), m_status.dataPlan.value_or(MonthPlan{}));
}

} // namespace taviro
