#pragma once

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <optional>

namespace taviro {

class PostgresConnection;
class SettingsStore;
class SharedLogWriter;
class UsageLog;
class UsageLogOutbox;

// Sends the usage log's outbox to the shared log on a thread and a server connection of its own,
// so the tick never waits for the server. A note leaves the outbox only after the server has
// committed its row; while the server cannot be reached the sender tries again after a wait that
// doubles up to a ceiling, and says so once per outage.
class SharedLogSender : public QThread
{
public:
    struct Target
    {
        QString conninfo;
        QString machineId;
        QString logPath;
        QString logKey;
    };

    // Where the open log's rows go, from the "SharedLog" setting; none when sharing is off or
    // cannot work, and then `problem` says why (empty when it is off).
    static std::optional<Target> targetFor(SettingsStore& settings, const UsageLog& log, QString* problem);

    explicit SharedLogSender(Target target);
    ~SharedLogSender() override;

    // Ends the thread (at most the server's connect timeout later) and closes its connection to
    // the usage log, which must then have no other connection to close it whole.
    void stop();
    // After stop and the log's close: one last send of what is still noted, reading the log
    // without writing it. The notes stay, and the next run sends them again, which is harmless.
    static void sendRemaining(const Target& target, int connectTimeoutSeconds);

    static constexpr std::chrono::seconds PollInterval{2};
    static constexpr std::chrono::seconds LongestWait{30};

protected:
    void run() override;

private:
    // One batch; true when more may be waiting. Throws SharedLogError or UsageLogError.
    static bool sendBatch(const Target& target, UsageLogOutbox& outbox, PostgresConnection& server,
                          bool removeSent);
    // The server's rows of this machine whose keys the log no longer has are removed, and every
    // row of the log is noted to be sent again.
    static void compareWholeLog(UsageLogOutbox& outbox, SharedLogWriter& writer);
    void pause(std::chrono::milliseconds wait);

    Target m_target;
    std::atomic<bool> m_stopping{false};
    QMutex m_mutex;
    QWaitCondition m_wake;
};

} // namespace taviro
