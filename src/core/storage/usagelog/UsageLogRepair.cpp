// The repair of the usage log: an integrity check, and for a damaged file a salvage of every
// readable row merged into a copy of the backup, which then takes the damaged file's place.
#include "storage/usagelog/UsageLog.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogIntegrityCheck.h"
#include "storage/usagelog/UsageLogRescue.h"
#include "storage/usagelog/UsageLogSql.h"

#include <QFileInfo>

namespace taviro {

RepairOutcome UsageLog::repair(const QString& path, const QString& key)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(file).isFile()) {
        return RepairOutcome::missing(QStringLiteral("There is no usage log at ") + file);
    }
    try {
        auto database = UsageLogConnection::Open(file, key);
        if (UsageLogIntegrityCheck::passes(*database)) {
            return RepairOutcome::sound();
        }
        database.reset();
        // The backup and what can still be read, together: a salvage alone would give up the
        // rows of the damaged pages, and the next backup would then give them up for good.
        return UsageLogRescue::run(file, key, QStringLiteral("parts of the file cannot be read"));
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
    try {
        // Checked on the open connection first: a log that is only busy or full is not damaged,
        // and closing it could leave it closed.
        if (UsageLogIntegrityCheck::passes(*m_database)) {
            // Every page was read just now.
            m_verified = true;
            m_damageReportsAtOpen = UsageLogError::damageReports();
            return RepairOutcome::sound();
        }
    } catch (const UsageLogError& error) {
        return RepairOutcome::failed(error.message());
    }
    const QString file = m_path;
    const QString key = m_key;
    const bool writeAhead = m_writeAhead;
    close();
    RepairOutcome outcome = repair(file, key);
    try {
        open(file, key,
             outcome.status == RepairOutcome::Status::Sound ||
                 outcome.status == RepairOutcome::Status::Repaired);
        if (writeAhead) {
            useWriteAheadLog();
        }
    } catch (const UsageLogError& error) {
        outcome.status = RepairOutcome::Status::Failed;
        outcome.message = error.message();
    }
    return outcome;
}

} // namespace taviro
