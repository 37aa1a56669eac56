#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace taviro {

// A PostgreSQL cluster of the test's own, made with initdb in a temporary folder and run by
// pg_ctl as an unprivileged user (the server refuses root), listening only on a Unix socket in
// that folder, so no port is shared with anything else. Its superuser is "taviro_admin", every
// role logs in without a password over the socket, and the database "taviro" is made at the
// first start.
class PostgresCluster
{
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Makes the cluster at the first call, then starts it; false with skipReason() when it cannot.
    bool start();
    bool stop();
    QString skipReason() const { return m_skipReason; }

    // A libpq connection string for the database "taviro" as role.
    QString conninfo(const QString& role = QStringLiteral("taviro_admin")) const;
    // Runs fixed SQL as the superuser; false (with the reason as a warning) when it fails.
    bool runAsAdmin(const QString& sql) const;
    // The group role of the recorders and a login role in it for each machine.
    bool addRecorderRoles(const QStringList& machineRoles) const;

private:
    bool run(const QString& program, const QStringList& arguments);

    QTemporaryDir m_folder;
    QString m_binaries;
    QString m_skipReason;
    bool m_made = false;
    bool m_running = false;
};

} // namespace taviro
