/*
 * Turns SQLite result codes into the usage log's own error kinds and throws them with a message
 * fit to show a person, while a process-wide counter records every read that met damage. Raise
 * classifies a code through kindOfResult, builds the text from explanation and the engine's words,
 * and throws. withContext keeps the kind and puts what was being done in front.
 */
#include "storage/usagelog/UsageLogError.h"

#include <atomic>

#include <sqlcipher/sqlite3.h>

namespace taviro {

UsageLogError::UsageLogError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_message(message)
{}

UsageLogError::Kind UsageLogError::kindOfResult(int resultCode)
{
    // The extended unique and primary-key codes are checked first, because masking them to their
    // primary SQLITE_CONSTRAINT below would land them in Other.
    switch (resultCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return Kind::DuplicateKey;
    default:
        break;
    }
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff gives 5, SQLITE_BUSY, so Busy.
    switch (resultCode & 0xff) {
    case SQLITE_FULL:
        return Kind::DiskFull;
    case SQLITE_READONLY:
        return Kind::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Busy;
    case SQLITE_CORRUPT:
    // NOTADB counts as damage here; ProveKey turns damage met on the first read into
    // WrongKeyOrNotADatabase.
    case SQLITE_NOTADB:
        return Kind::Damaged;
    default:
        return Kind::Other;
    }
}

QString UsageLogError::explanation(Kind kind)
{
    switch (kind) {
    case Kind::Missing:
        return QStringLiteral("the file does not exist");
    case Kind::WrongKeyOrNotADatabase:
        return QStringLiteral("the database password does not match, or the file is not a database");
    case Kind::NotADatabase:
        return QStringLiteral("the file is an unencrypted SQLite database, not an encrypted usage log");
    case Kind::DuplicateKey:
        return QStringLiteral("a row with the same Date and TimeLogOn already exists");
    case Kind::DiskFull:
        return QStringLiteral("the disk is full");
    case Kind::ReadOnly:
        return QStringLiteral("the file or its folder cannot be written");
    case Kind::Busy:
        return QStringLiteral("another program is using the file");
    case Kind::Damaged:
        return QStringLiteral("the file is damaged and needs a repair");
    case Kind::TargetExists:
        return QStringLiteral("the target file already exists");
    case Kind::EarlierVersion:
        return QStringLiteral(
            "the file was made for an earlier version of Taviro (its TimeLog table does not "
            "have seven columns)");
    case Kind::Other:
        break;
    }
    return QStringLiteral("the database operation failed");
}

namespace {
// Atomic, so a failure on any thread can count it; it only grows, so callers compare two readings.
std::atomic<quint64> DamageReports{0};
} // namespace

quint64 UsageLogError::damageReports()
{
    return DamageReports.load();
}

void UsageLogError::Raise(int resultCode, const QString& engineMessage)
{
    const Kind kind = kindOfResult(resultCode);
    if (kind == Kind::Damaged) {
        DamageReports.fetch_add(1);
    }
    QString message = explanation(kind);
    if (!engineMessage.isEmpty()) {
        // For SQLITE_FULL this reads "the disk is full (database or disk is full)".
        message += QStringLiteral(" (") + engineMessage + QLatin1Char(')');
    }
    throw UsageLogError(kind, message);
}

UsageLogError UsageLogError::withContext(const QString& context) const
{
    return UsageLogError(m_kind, context + QStringLiteral(": ") + m_message);
}

} // namespace taviro
