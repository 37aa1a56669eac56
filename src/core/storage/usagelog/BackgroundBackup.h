#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace taviro {

// The backups of a session's end and of midnight, made on a thread of their own so that the
// once-a-second tick never waits for them. Each is taken on a connection of its own while the
// program goes on writing; what is written meanwhile reaches the next backup. A backup asked for
// while one runs follows it; of several asked for meanwhile one is made.
class BackgroundBackup : public QObject
{
    Q_OBJECT

public:
    BackgroundBackup();
    // Waits for a running backup.
    ~BackgroundBackup() override;
    BackgroundBackup(const BackgroundBackup&) = delete;
    BackgroundBackup& operator=(const BackgroundBackup&) = delete;

    // `verified` as UsageLog::isVerified() said when it was asked for. Returns the request's
    // number, which ended() reports once a backup made after it was asked for is done.
    quint64 start(const QString& databasePath, const QString& key, bool verified);
    bool isBusy() const;
    // Returns once no backup runs or waits; says on standard error that it waits, and how long
    // it waited, when it had to.
    void waitUntilIdle();

signals:
    // Emitted on the backup's thread; connect with the default connection to hear it on the
    // receiver's.
    void backedUp(const QString& backupPath);
    void failed(const QString& message);
    // After backedUp() or failed(): every request up to `request` is answered by this backup,
    // which is at `backupPath` or, when `failure` is not empty, failed.
    void ended(quint64 request, const QString& backupPath, const QString& failure);

private:
    struct Request
    {
        QString databasePath;
        QString key;
        bool verified = false;
        quint64 number = 0;
    };

    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Request> m_waiting;
    bool m_running = false;
    bool m_stopping = false;
    quint64 m_requests = 0;
    std::thread m_thread;
};

} // namespace taviro
