/*
 * Runs SQLite's quick_check on a worker thread, on a read-only connection, and publishes the
 * outcome under a mutex. start() launches run(), which opens the file, sorts the outcome into
 * Sound, Damaged or Failed and then, unless cancelled, stores the result and message and emits
 * finished(). cancel() raises m_stop and joins the thread, so the destructor always waits for the
 * thread before members go away. passes() also works alone, on any connection.
 */
#include "storage/usagelog/UsageLogIntegrityCheck.h"

#include "storage/SqliteConnection.h"
#include "storage/SqliteInterruption.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogSql.h"

#include <exception>

namespace taviro {

UsageLogIntegrityCheck::~UsageLogIntegrityCheck()
{
    // The thread's lambda captures this, so it must be joined here before the mutex and result
    // fields are destroyed.
    cancel();
}

void UsageLogIntegrityCheck::start(const QString& path, const QString& key)
{
    // Assigning to a joinable std::thread calls std::terminate, so start() may run only once.
    Q_ASSERT(!m_thread.joinable());
    m_stop = false;
    // path and key are captured by value, so the caller's strings may go away at once.
    m_thread = std::thread([this, path, key] { run(path, key); });
}

void UsageLogIntegrityCheck::cancel()
{
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

UsageLogIntegrityCheck::Result UsageLogIntegrityCheck::result() const
{
    const std::lock_guard lock(m_mutex);
    return m_result;
}

QString UsageLogIntegrityCheck::failure() const
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

bool UsageLogIntegrityCheck::passes(SqliteConnection& database)
{
    try {
        // quick_check reads every page (and so every page's authentication) like integrity_check,
        // but skips matching each index against its table: a third of the time at every start-up,
        // and page damage, the kind a salvage mends, is still found.
        SqliteStatement check = UsageLogSql::prepare(database, QStringLiteral("PRAGMA quick_check"));
        // Only exactly one row reading ok passes: no row, a different first row or a second row
        // all count as damage.
        return UsageLogSql::step(check) && check.columnText(0) == u"ok" && !UsageLogSql::step(check);
    } catch (const UsageLogError& error) {
        // Only Damaged becomes false; any other kind is rethrown to run(), which reports it as
        // Failed.
        if (error.kind() == UsageLogError::Kind::Damaged) {
            return false;
        }
        throw;
    }
}

void UsageLogIntegrityCheck::run(const QString& path, const QString& key)
{
    const SqliteInterruption interruption(m_stop);
    // Failed is the default, so any exception that escapes the open or the check leaves Failed
    // with its message.
    Result result = Result::Failed;
    QString failure;
    try {
        auto database = UsageLogConnection::OpenReadOnly(path, key);
        result = passes(*database) ? Result::Sound : Result::Damaged;
    } catch (const UsageLogError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    // A cancelled check stores nothing and emits nothing, even if it had finished, so result()
    // keeps its earlier value.
    if (m_stop) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_result = result;
        m_failure = failure;
    }
    emit finished();
}

} // namespace taviro
