#pragma once

#include "accounts/SharedUsage.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

namespace taviro {

// Reads the other machines' figures from the shared log every few seconds on a thread and a
// server connection of its own, so that neither the tick nor the window ever waits for the
// server. Each answer is handed to `receiver`'s thread.
class SharedFiguresPoller : public QThread
{
public:
    struct Handlers
    {
        std::function<void(const SharedUsageReading& reading)> read;
        // The server could not be reached or refused the query; the reason, to show.
        std::function<void(const QString& problem)> failed;
    };

    SharedFiguresPoller(QString conninfo, QObject* receiver, Handlers handlers);
    ~SharedFiguresPoller() override;

    // What to read from now on; a changed query is read at once.
    void setQuery(const SharedUsageQuery& query);
    // Ends the thread, at most the server's connect timeout later.
    void stop();

    static constexpr std::chrono::seconds PollInterval{5};
    static constexpr std::chrono::seconds LongestWait{30};
    static constexpr int ConnectTimeoutSeconds = 5;

protected:
    void run() override;

private:
    std::optional<SharedUsageQuery> takeQuery(bool& changed);
    void pause(std::chrono::milliseconds wait);

    QString m_conninfo;
    QObject* m_receiver;
    Handlers m_handlers;
    std::atomic<bool> m_stopping{false};
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::optional<SharedUsageQuery> m_query;
    bool m_queryChanged = false;
};

} // namespace taviro
