#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace taviro {

class SqliteConnection;

// The check of every page of the open usage log that a repair begins with, on a thread and a
// read-only connection of its own, so that the window goes on meanwhile. The log is in write-ahead
// mode, so the program's own writes go on beside it; the check sees the log as it was when it began.
class UsageLogIntegrityCheck : public QObject
{
    Q_OBJECT

public:
    enum class Result
    {
        Sound,
        Damaged, // a page cannot be read or authenticated: a repair must rebuild the file
        Failed   // the check itself could not be made (failure() says why)
    };

    UsageLogIntegrityCheck() = default;
    // Stops a running check and waits for it.
    ~UsageLogIntegrityCheck() override;
    UsageLogIntegrityCheck(const UsageLogIntegrityCheck&) = delete;
    UsageLogIntegrityCheck& operator=(const UsageLogIntegrityCheck&) = delete;

    // Once only.
    void start(const QString& path, const QString& key);
    // Ends a running check at its next page; finished() is not sent then. It only reads, so
    // nothing is left half-done.
    void cancel();
    // Valid once finished() has been sent.
    Result result() const;
    QString failure() const;

    // Reads every page on `database`: false for page damage; other errors are thrown.
    static bool passes(SqliteConnection& database);

signals:
    // Emitted on the check's thread; connect with the default connection to hear it on the
    // receiver's.
    void finished();

private:
    void run(const QString& path, const QString& key);

    mutable std::mutex m_mutex;
    Result m_result = Result::Failed;
    QString m_failure;
    std::atomic_bool m_stop = false;
    std::thread m_thread;
};

} // namespace taviro
