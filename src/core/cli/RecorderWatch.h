#pragma once

#include "cli/StatusFigures.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace taviro {

class Clock;
class CostFigures;
class MonthPlans;
class RemainingFigures;
class UsageFigures;
class UsageLog;
class UsageReader;

// The figures of a recorder that runs without a window (the user service), followed once a second
// for a desktop program that does not record meanwhile: the recorder's crash mirror and its log
// are read read-only, as `taviro status` reads them, and the window's figures, remaining amounts
// costs, allowance and forecast are set from them. Nothing is ever written.
class RecorderWatch : public QObject
{
    Q_OBJECT

public:
    RecorderWatch(const QString& profileFolder, const Clock& clock, UsageFigures& figures,
                  RemainingFigures& remaining, CostFigures& costs, MonthPlans& plans,
                  QObject* parent = nullptr);
    ~RecorderWatch() override;

    // Reads now, then once a second.
    void start();
    void stop() { m_timer.stop(); }
    void refresh();

    // Whether the recorder still holds the profile's lock; false once it has stopped.
    bool recorderRuns() const { return m_recorderRuns; }
    // What was read last; empty figures before the log could first be read.
    const StatusFigures& status() const { return m_status; }
    // Why the log cannot be read; empty while it can.
    QString readError() const { return m_readError; }

    // Opens `log` read-only as the profile's settings choose it (its file and key). Throws
    // UsageLogError when it cannot be opened.
    static void openLogReadOnly(UsageLog& log, const QString& profileFolder);

signals:
    // The figures were read again (every second).
    void refreshed();
    // A session began or ended, or the recorder stopped or came back: the history has changed.
    void sessionChanged();
    void recorderRunsChanged(bool runs);

private:
    void show();

    QString m_profileFolder;
    const Clock& m_clock;
    UsageFigures& m_figures;
    RemainingFigures& m_remaining;
    CostFigures& m_costs;
    MonthPlans& m_plans;
    std::unique_ptr<UsageReader> m_reader;
    QTimer m_timer;
    StatusFigures m_status;
    QString m_readError;
    bool m_recorderRuns = true;
};

} // namespace taviro
