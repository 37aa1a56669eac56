#pragma once

#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace taviro {

class UsageLog;

// The system service's usage log copied into a private file of this program, so that the
// statistics and the report run their own queries on their own connection over the service's
// rows, as over a log of their own (the service's files are root's alone). The copy lives in a
// folder of the program's runtime directory (0700) under a random key and goes with the program.
// It is brought up to date by the log's keys, never by offsets: the rows from the copy's newest on
// (the running row grows, sessions are added); when the number of rows still differs (rows
// removed, a restore, a repair, a session typed in) every row is read again.
class ServiceLogCopy
{
public:
    // A page of the source's rows, newest first: at most `limit` before `before` (the newest
    // without it).
    using PageReader = std::function<QList<SessionRow>(const std::optional<SessionKey>& before, int limit)>;
    static constexpr int PageRows = 1000;

    // Makes the folder and the empty copy; isReady() tells whether that worked.
    ServiceLogCopy();
    ~ServiceLogCopy();
    ServiceLogCopy(const ServiceLogCopy&) = delete;
    ServiceLogCopy& operator=(const ServiceLogCopy&) = delete;

    bool isReady() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString key() const { return m_key; }

    // From any thread, one update at a time. Throws UsageLogError when the source cannot be read.
    void update(const PageReader& pages, const std::function<qint64()>& sourceRows,
                const std::function<bool()>& cancelled);

    // `copy` made to hold the rows of the source that `pages` reads and that has `sourceRows`
    // rows. Stops between pages once `cancelled` says so (the next update reads every row again).
    static void bringUpToDate(UsageLog& copy, const PageReader& pages, qint64 sourceRows,
                              const std::function<bool()>& cancelled);

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_path;
    QString m_key;
    QMutex m_updating;
};

} // namespace taviro
