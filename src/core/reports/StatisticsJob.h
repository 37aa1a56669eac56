#pragma once

#include <QObject>
#include <QString>

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class QThread;

namespace taviro {

class UsageLog;

// One piece of statistics work (a query, a chart's totals, a report's pages, an export) on a
// thread of its own with its own connection to the usage log, so the window's thread and the
// tick go on while it runs. The work hands its results back through what it captured; they may
// be read once finished() has arrived. Cancel stops the work at its next step, a running
// statement included.
class StatisticsJob : public QObject
{
    Q_OBJECT

public:
    // Runs on the job's thread with the job's own connection, opened for reading only.
    using Work = std::function<void(const UsageLog& log, StatisticsJob& job)>;

    // Runs on the job's thread before its connection opens: brings the log up to date first.
    using Preparation = std::function<void(StatisticsJob& job)>;

    StatisticsJob(const QString& path, const QString& key, Work work, QObject* parent = nullptr);
    // Cancels the work and waits for its thread.
    ~StatisticsJob() override;

    // Before start().
    void setPreparation(Preparation preparation) { m_preparation = std::move(preparation); }
    void start();
    // From any thread; finished() still comes.
    void cancel();
    bool isCancelled() const { return m_stop.load(); }
    bool isRunning() const;

    // From the work: how far it has come. Told on as progressed() once a percent at most.
    void advance(qint64 done, qint64 total);
    // After finished(): what made the work fail, else null (also when it was cancelled).
    std::exception_ptr failure() const { return m_failure; }
    // After finished(): the work ran to its end.
    bool completed() const { return m_completed; }

signals:
    void progressed(int percent);
    void finished();

private:
    void run();

    QString m_path;
    QString m_key;
    Work m_work;
    Preparation m_preparation;
    std::atomic_bool m_stop = false;
    std::atomic_int m_percent = -1;
    std::exception_ptr m_failure;
    bool m_completed = false;
    std::unique_ptr<QThread> m_thread;
};

} // namespace taviro
