#include "sharedlog/SharedLogSchema.h"

#include "sharedlog/PostgresConnection.h"
#include "sharedlog/SharedLogError.h"

#include <QCoreApplication>

namespace taviro {

namespace {

// Version 1. Rows are keyed by the machine and the local row's own key, so a row sent again
// replaces itself. Each machine's id is claimed by the first role that registers it; row-level
// security lets a role add and change only rows of machines it owns, and everyone read them all.
// The indexes lead with the account or user and the day, so a day's, a month's or all time's
// figure reads only that name's entries, whatever the number of machines.
const char* const CreateVersion1 = R"sql(
CREATE SCHEMA IF NOT EXISTS taviro;
CREATE TABLE taviro.schema_version (version integer NOT NULL);
INSERT INTO taviro.schema_version VALUES (1);
CREATE TABLE taviro.machines (
    machine uuid PRIMARY KEY,
    owner name NOT NULL DEFAULT current_user,
    registered timestamptz NOT NULL DEFAULT now());
CREATE TABLE taviro.sessions (
    machine uuid NOT NULL REFERENCES taviro.machines,
    "Date" date NOT NULL,
    "TimeLogOn" time(0) NOT NULL,
    "ISPName" text NOT NULL DEFAULT '',
    "User" text NOT NULL DEFAULT '',
    seconds bigint NOT NULL DEFAULT 0 CHECK (seconds >= 0),
    bytes bigint NOT NULL DEFAULT 0 CHECK (bytes >= 0),
    "TimeLogOff" time(0),
    running boolean NOT NULL,
    writer name NOT NULL DEFAULT current_user,
    received timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (machine, "Date", "TimeLogOn"));
CREATE INDEX sessions_by_account ON taviro.sessions (lower("ISPName"), "Date") INCLUDE (seconds, bytes);
CREATE INDEX sessions_by_user ON taviro.sessions (lower("User"), "Date") INCLUDE (seconds, bytes);
CREATE INDEX sessions_by_date ON taviro.sessions ("Date", "TimeLogOn");
ALTER TABLE taviro.machines ENABLE ROW LEVEL SECURITY;
ALTER TABLE taviro.sessions ENABLE ROW LEVEL SECURITY;
CREATE POLICY machines_read ON taviro.machines FOR SELECT USING (true);
CREATE POLICY machines_claim ON taviro.machines FOR INSERT WITH CHECK (owner = current_user);
CREATE POLICY sessions_read ON taviro.sessions FOR SELECT USING (true);
CREATE POLICY sessions_add ON taviro.sessions FOR INSERT WITH CHECK (
    writer = current_user AND EXISTS (
        SELECT 1 FROM taviro.machines m WHERE m.machine = sessions.machine AND m.owner = current_user));
CREATE POLICY sessions_change ON taviro.sessions FOR UPDATE
    USING (EXISTS (SELECT 1 FROM taviro.machines m WHERE m.machine = sessions.machine AND m.owner = current_user))
    WITH CHECK (writer = current_user);
DO $$BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'taviro_recorder') THEN
        GRANT USAGE ON SCHEMA taviro TO taviro_recorder;
        GRANT SELECT ON taviro.schema_version TO taviro_recorder;
        GRANT SELECT, INSERT ON taviro.machines TO taviro_recorder;
        GRANT SELECT, INSERT, UPDATE ON taviro.sessions TO taviro_recorder;
    END IF;
END$$;
)sql";

// Version 2: rows removed from a machine's log (old records, a key edited) are removed from the
// shared log too, by the role that owns the machine and by no other.
const char* const MigrateToVersion2 = R"sql(
CREATE POLICY sessions_remove ON taviro.sessions FOR DELETE
    USING (EXISTS (SELECT 1 FROM taviro.machines m WHERE m.machine = sessions.machine AND m.owner = current_user));
DO $$BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'taviro_recorder') THEN
        GRANT DELETE ON taviro.sessions TO taviro_recorder;
    END IF;
END$$;
UPDATE taviro.schema_version SET version = 2;
)sql";

QString translated(const char* text)
{
    return QCoreApplication::translate("SharedLogSchema", text);
}

// The version on the server, 0 where there is no schema yet.
int storedVersion(PostgresConnection& server)
{
    const PostgresResult table =
        server.execute(QStringLiteral("SELECT to_regclass('taviro.schema_version') IS NOT NULL"), {});
    if (!table.isOk()) {
        throw SharedLogError(translated("The shared log cannot be read: %1").arg(table.errorMessage()));
    }
    if (table.value(0, 0) != u"t") {
        return 0;
    }
    const PostgresResult version =
        server.execute(QStringLiteral("SELECT max(version) FROM taviro.schema_version"), {});
    if (!version.isOk() || version.rowCount() != 1) {
        throw SharedLogError(
            translated("The shared log's version cannot be read: %1").arg(version.errorMessage()));
    }
    return version.value(0, 0).toInt();
}

} // namespace

void SharedLogSchema::ensure(PostgresConnection& server)
{
    int version = storedVersion(server);
    if (version > Version) {
        throw SharedLogError(
            translated("The shared log has version %1 of its tables, which this Taviro (version %2 "
                       "of them) does not know: update Taviro on this machine.")
                .arg(version)
                .arg(Version));
    }
    if (version == Version) {
        return;
    }
    // One transaction: two machines that start at once make it once, the second waits and then
    // finds it made (or fails and tries again later).
    // A lock of the program's own number, held until the end of the transaction.
    const PostgresResult begin =
        server.execute(QStringLiteral("BEGIN; SELECT pg_advisory_xact_lock(2029061707)"));
    if (!begin.isOk()) {
        server.execute(QStringLiteral("ROLLBACK"));
        throw SharedLogError(translated("The shared log cannot be read: %1").arg(begin.errorMessage()));
    }
    version = storedVersion(server);
    if (version == 0) {
        const PostgresResult made = server.execute(QString::fromLatin1(CreateVersion1));
        if (!made.isOk()) {
            server.execute(QStringLiteral("ROLLBACK"));
            throw SharedLogError(
                translated("The shared log has no tables yet, and they cannot be made with this "
                           "connection's role (%1): its administrator makes them once, as "
                           "/usr/share/doc/taviro-recorder/shared-log.md says.")
                    .arg(made.errorMessage()));
        }
        version = 1;
    }
    if (version == 1) {
        const PostgresResult migrated = server.execute(QString::fromLatin1(MigrateToVersion2));
        if (!migrated.isOk()) {
            server.execute(QStringLiteral("ROLLBACK"));
            throw SharedLogError(
                translated("The shared log's tables are version 1 and cannot be brought to version 2 "
                           "with this connection's role (%1): its administrator does it once, with "
                           "any Taviro command that reads the shared log, as "
                           "/usr/share/doc/taviro-recorder/shared-log.md says.")
                    .arg(migrated.errorMessage()));
        }
    }
    const PostgresResult committed = server.execute(QStringLiteral("COMMIT"));
    if (!committed.isOk()) {
        throw SharedLogError(
            translated("The shared log's tables cannot be made: %1").arg(committed.errorMessage()));
    }
}

} // namespace taviro
