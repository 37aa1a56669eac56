// The repair of the usage log: an integrity check, and for a damaged file a salvage of every
// readable row into a fresh file that then takes the damaged file's place.
#include "storage/usagelog/UsageLog.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogSalvage.h"
#include "storage/usagelog/UsageLogSql.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace taviro {

namespace {

bool PassesIntegrityCheck(SqliteConnection& database)
{
    try {
        // quick_check reads every page (and so every page's authentication) like integrity_check,
        // but skips matching each index against its table: a third of the time at every start-up,
        // and page damage, the kind a salvage mends, is still found.
        SqliteStatement check = UsageLogSql::prepare(database, QStringLiteral("PRAGMA quick_check"));
        return UsageLogSql::step(check) && check.columnText(0) == u"ok" && !UsageLogSql::step(check);
    } catch (const UsageLogError& error) {
        if (error.kind() == UsageLogError::Kind::Damaged) {
            return false;
        }
        throw;
    }
}

// Builds the fresh file beside the damaged one, keeps the damaged one under a second name and
// swaps the fresh one in with a single rename: the log's name always holds a whole file.
RepairOutcome Salvage(std::unique_ptr<SqliteConnection> damaged, const QString& file, const QString& key)
{
    const QString fresh = UsageLogFiles::unusedName(file + QStringLiteral(".repairing"));
    UsageLogFiles::createPrivateFile(fresh);
    try {
        qint64 rows = 0;
        {
            const auto target = UsageLogConnection::Open(fresh, key);
            rows = UsageLogSalvage(*damaged, *target).run();
        }
        damaged.reset();
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        const QString kept = UsageLogFiles::unusedName(file + QStringLiteral(".damaged-") + stamp);
        UsageLogFiles::keepCopy(file, kept);
        try {
            UsageLogFiles::replace(fresh, file);
        } catch (const UsageLogError&) {
            QFile::remove(kept);
            throw;
        }
        UsageLogFiles::syncFolderOf(file);
        return RepairOutcome::repaired(rows, kept);
    } catch (const UsageLogError&) {
        QFile::remove(fresh);
        throw;
    }
}

} // namespace

RepairOutcome UsageLog::repair(const QString& path, const QString& key)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        return RepairOutcome::missing(QStringLiteral("There is no usage log at ") + file);
    }
    try {
        auto database = UsageLogConnection::Open(file, key);
        if (PassesIntegrityCheck(*database)) {
            return RepairOutcome::sound();
        }
        return Salvage(std::move(database), file, key);
    } catch (const UsageLogError& error) {
        return RepairOutcome::failed(
            error.withContext(QStringLiteral("Cannot repair the usage log ") + file).message());
    } catch (const std::exception& error) {
        return RepairOutcome::failed(QStringLiteral("Cannot repair the usage log ") + file +
                                     QStringLiteral(": ") + QString::fromLocal8Bit(error.what()));
    }
}

RepairOutcome UsageLog::repair()
{
    if (!isOpen()) {
        return RepairOutcome::failed(QStringLiteral("No usage log is open"));
    }
    const QString file = m_path;
    const QString key = m_key;
    close();
    RepairOutcome outcome = repair(file, key);
    try {
        open(file, key);
    } catch (const UsageLogError& error) {
        outcome.status = RepairOutcome::Status::Failed;
        outcome.message = error.message();
    }
    return outcome;
}

} // namespace taviro
