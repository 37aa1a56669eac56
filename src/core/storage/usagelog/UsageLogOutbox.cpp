/*
 * Keeps the SharedOutbox table inside the usage log. Triggers on TimeLog note the Date and
 * TimeLogOn of each row that is written, deleted or re-keyed. A sender reads the notes in Entry
 * order, joined to the current rows, and removes them by number once they are sent. enable()
 * creates the table, its unique index and its triggers in one transaction, noting every existing
 * key. noteEveryRow() notes all rows again. noteReplaced() puts the empty-key note, which asks for
 * a whole-log comparison, into a file that is about to replace the log.
 */
#include "storage/usagelog/UsageLogOutbox.h"

#include "storage/SqliteConnection.h"
#include "storage/SqliteTransaction.h"
#include "storage/usagelog/UsageLogColumns.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogSql.h"

namespace taviro {

namespace {

// The note is deleted and added again rather than replaced: a conflict clause of the statement
// that fires a trigger would override the trigger's own.
const char* const CreateOutbox = R"sql(
CREATE TABLE SharedOutbox (
    Entry INTEGER PRIMARY KEY AUTOINCREMENT,
    "Date" TEXT NOT NULL,
    "TimeLogOn" TEXT NOT NULL);
CREATE UNIQUE INDEX SharedOutboxByKey ON SharedOutbox ("Date", "TimeLogOn");
INSERT INTO SharedOutbox ("Date", "TimeLogOn") SELECT "Date", "TimeLogOn" FROM TimeLog ORDER BY "Date", "TimeLogOn";
CREATE TRIGGER SharedOutboxInsert AFTER INSERT ON TimeLog BEGIN
    DELETE FROM SharedOutbox WHERE "Date" = NEW."Date" AND "TimeLogOn" = NEW."TimeLogOn";
    INSERT INTO SharedOutbox ("Date", "TimeLogOn") VALUES (NEW."Date", NEW."TimeLogOn");
END;
CREATE TRIGGER SharedOutboxUpdate AFTER UPDATE ON TimeLog BEGIN
    DELETE FROM SharedOutbox WHERE "Date" = NEW."Date" AND "TimeLogOn" = NEW."TimeLogOn";
    INSERT INTO SharedOutbox ("Date", "TimeLogOn") VALUES (NEW."Date", NEW."TimeLogOn");
END;
)sql";

// A row deleted, or moved to another key, leaves a note of the key it had: with no row under it
// when it is sent, the server's copy goes too. Made also in outboxes kept from before.
const char* const NoteRemovedKeys = R"sql(
CREATE TRIGGER IF NOT EXISTS SharedOutboxDelete AFTER DELETE ON TimeLog BEGIN
    DELETE FROM SharedOutbox WHERE "Date" = OLD."Date" AND "TimeLogOn" = OLD."TimeLogOn";
    INSERT INTO SharedOutbox ("Date", "TimeLogOn") VALUES (OLD."Date", OLD."TimeLogOn");
END;
CREATE TRIGGER IF NOT EXISTS SharedOutboxKeyEdit AFTER UPDATE OF "Date", "TimeLogOn" ON TimeLog
WHEN OLD."Date" IS NOT NEW."Date" OR OLD."TimeLogOn" IS NOT NEW."TimeLogOn" BEGIN
    DELETE FROM SharedOutbox WHERE "Date" = OLD."Date" AND "TimeLogOn" = OLD."TimeLogOn";
    INSERT INTO SharedOutbox ("Date", "TimeLogOn") VALUES (OLD."Date", OLD."TimeLogOn");
END;
)sql";

// The note that asks for a whole log's comparison: a key no row can have.
const QString WholeLogNote = QStringLiteral(R"sql(
    DELETE FROM SharedOutbox WHERE "Date" = '' AND "TimeLogOn" = '';
    INSERT INTO SharedOutbox ("Date", "TimeLogOn") VALUES ('', ''))sql");

// Used both on this outbox's own connection and on another file in noteReplaced().
bool hasOutbox(SqliteConnection& database)
{
    SqliteStatement exists = UsageLogSql::prepare(
        database,
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'SharedOutbox'"));
    // count(*) always yields one row, so the step's result is not checked.
    UsageLogSql::step(exists);
    return exists.columnInt64(0) > 0;
}

} // namespace

UsageLogOutbox::UsageLogOutbox(const QString& path, const QString& key)
    : m_database(UsageLogConnection::Open(path, key))
{}

std::unique_ptr<UsageLogOutbox> UsageLogOutbox::openReadOnly(const QString& path, const QString& key)
{
    // The default constructor is private, so std::make_unique cannot call it; the connection is
    // assigned after construction.
    std::unique_ptr<UsageLogOutbox> outbox(new UsageLogOutbox());
    outbox->m_database = UsageLogConnection::OpenReadOnly(path, key);
    return outbox;
}

// Defined here, where SqliteConnection is a complete type, as the unique_ptr's deleter requires.
UsageLogOutbox::~UsageLogOutbox() = default;

void UsageLogOutbox::enable()
{
    // Creation and trigger setup share one transaction, so a crash leaves either no outbox or one
    // with every existing key noted.
    SqliteTransaction transaction(*m_database);
    UsageLogSql::require(transaction.isActive(), *m_database);
    // CreateOutbox runs once per file. NoteRemovedKeys uses IF NOT EXISTS, so it also adds the
    // delete and key-edit triggers to an outbox made without them.
    if (!hasOutbox(*m_database)) {
        UsageLogSql::execute(*m_database, QString::fromLatin1(CreateOutbox));
    }
    UsageLogSql::execute(*m_database, QString::fromLatin1(NoteRemovedKeys));
    UsageLogSql::require(transaction.commit(), *m_database);
}

QList<UsageLogOutbox::Entry> UsageLogOutbox::pending(int limit) const
{
    // The LEFT JOIN keeps notes whose key no longer has a row. Column 10 is then 1, and columns
    // 0–6 are NULL.
    SqliteStatement select = UsageLogSql::prepare(*m_database, QStringLiteral(R"sql(
        SELECT t."Date", t."TimeLogOn", t."TotalSessionTime", t."TotalSessionData", t."TimeLogOff",
               t."ISPName", t."User", o.Entry, o."Date", o."TimeLogOn", t.rowid IS NULL
        FROM SharedOutbox o LEFT JOIN TimeLog t ON t."Date" = o."Date" AND t."TimeLogOn" = o."TimeLogOn"
        ORDER BY o.Entry LIMIT ?1)sql"));
    select.bind(1, qint64(limit));
    QList<Entry> entries;
    while (UsageLogSql::step(select)) {
        Entry entry;
        entry.number = select.columnInt64(7);
        entry.key = {QDate::fromString(select.columnText(8), Qt::ISODate),
                     QTime::fromString(select.columnText(9), QStringLiteral("HH:mm:ss"))};
        // A note with no matching row gets no row, which tells the sender to remove the server's
        // copy.
        if (select.columnInt64(10) == 0) {
            entry.row = readSessionRow(select);
        }
        // The whole-log note stores '' for both key parts, so its key parses to an invalid QDate
        // and QTime.
        entry.wholeLog = select.columnText(8).isEmpty();
        entries.append(entry);
    }
    return entries;
}

qint64 UsageLogOutbox::pendingCount() const
{
    SqliteStatement count =
        UsageLogSql::prepare(*m_database, QStringLiteral("SELECT count(*) FROM SharedOutbox"));
    UsageLogSql::step(count);
    return count.columnInt64(0);
}

void UsageLogOutbox::remove(const QList<qint64>& numbers)
{
    // One transaction covers all the numbers. A number that has since been renoted under a new
    // Entry deletes nothing, so that row stays pending.
    SqliteTransaction transaction(*m_database);
    UsageLogSql::require(transaction.isActive(), *m_database);
    SqliteStatement erase =
        UsageLogSql::prepare(*m_database, QStringLiteral("DELETE FROM SharedOutbox WHERE Entry = ?1"));
    // The statement is reset after each step so it can run again with the next binding.
    for (const qint64 number : numbers) {
        erase.bind(1, number);
        UsageLogSql::step(erase);
        erase.reset();
    }
    UsageLogSql::require(transaction.commit(), *m_database);
}

QList<SessionKey> UsageLogOutbox::keys() const
{
    SqliteStatement select =
        UsageLogSql::prepare(*m_database, QStringLiteral(R"sql(SELECT "Date", "TimeLogOn" FROM TimeLog)sql"));
    QList<SessionKey> keys;
    while (UsageLogSql::step(select)) {
        keys.append({QDate::fromString(select.columnText(0), Qt::ISODate),
                     QTime::fromString(select.columnText(1), QStringLiteral("HH:mm:ss"))});
    }
    return keys;
}

void UsageLogOutbox::noteEveryRow()
{
    SqliteTransaction transaction(*m_database);
    UsageLogSql::require(transaction.isActive(), *m_database);
    // Deleting before inserting gives each row a new, larger Entry, so a remove() of an older
    // number sent earlier cannot drop it. Notes whose key has no row are kept.
    UsageLogSql::execute(*m_database, QStringLiteral(R"sql(
        DELETE FROM SharedOutbox WHERE ("Date", "TimeLogOn") IN (SELECT "Date", "TimeLogOn" FROM TimeLog);
        INSERT INTO SharedOutbox ("Date", "TimeLogOn")
            SELECT "Date", "TimeLogOn" FROM TimeLog ORDER BY "Date", "TimeLogOn")sql"));
    UsageLogSql::require(transaction.commit(), *m_database);
}

void UsageLogOutbox::noteReplaced(SqliteConnection& file)
{
    if (hasOutbox(file)) {
        // Runs on the caller's connection without a transaction of its own, so it commits with the
        // caller's transaction when one is open.
        UsageLogSql::execute(file, WholeLogNote);
    }
}

} // namespace taviro
