/*
 * Builds a throwaway PostgreSQL cluster for tests with the initdb and pg_ctl of the newest
 * installed server version. start() creates the cluster once (tracked by m_made), starts the
 * server on a Unix socket inside the temporary folder, then connects as the superuser and creates
 * the taviro database when it is absent. stop() shuts the server down, and the destructor stops a
 * running server before the folder is removed. Each failure in run() or start() stores a message
 * in m_skipReason for the test to skip with. conninfo(), runAsAdmin() and addRecorderRoles() need
 * a started server.
 */
#include "PostgresCluster.h"

#include "sharedlog/PostgresConnection.h"

#include <QCollator>
#include <QDebug>
#include <QDir>
#include <QProcess>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace taviro {

namespace {

// pg_ctl waits this long for the server; run() allows 30 seconds more, so pg_ctl's own timeout is
// reported first.
constexpr int ServerWaitSeconds = 120;

// The newest server installed the Debian way, one folder per major version.
QString findBinaries()
{
    QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Numeric collation puts 9.6 before 10 and 16 after 15, where a plain string sort would put
    // "10" before "9.6".
    std::sort(versions.begin(), versions.end(), numeric);
    // Walks from the newest version down; a version lacking either program is skipped, and finding
    // none leaves an empty path that start() reports.
    for (auto version = versions.crbegin(); version != versions.crend(); ++version) {
        const QString folder = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*version);
        if (QFile::exists(folder + QStringLiteral("/initdb")) &&
            QFile::exists(folder + QStringLiteral("/pg_ctl"))) {
            return folder;
        }
    }
    return {};
}

} // namespace

PostgresCluster::PostgresCluster()
    : m_binaries(findBinaries())
{
    m_folder.setAutoRemove(true);
}

PostgresCluster::~PostgresCluster()
{
    if (m_running) {
        stop();
    }
}

bool PostgresCluster::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // PostgreSQL refuses to run as root, so under root each program runs as the user nobody
    // through runuser; start() first gives that user the folder.
    if (::geteuid() == 0) {
        process.setProgram(QStringLiteral("runuser"));
        process.setArguments(QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                                         m_binaries + u'/' + program} +
                             arguments);
    } else {
        process.setProgram(m_binaries + u'/' + program);
        process.setArguments(arguments);
    }
    process.setWorkingDirectory(m_folder.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // A timeout, a crash and a non-zero exit all fail alike, with the program's merged output as
    // the skip reason.
    if (!process.waitForFinished((ServerWaitSeconds + 30) * 1000) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_skipReason =
            program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll()).trimmed();
        return false;
    }
    return true;
}

bool PostgresCluster::start()
{
    if (m_running) {
        return true;
    }
    if (m_binaries.isEmpty()) {
        m_skipReason = QStringLiteral("no PostgreSQL server is installed (the package postgresql)");
        return false;
    }
    if (!m_folder.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder for the cluster");
        return false;
    }
    const QString data = m_folder.filePath(QStringLiteral("data"));
    // initdb runs once per object, so stop() followed by start() keeps the data, the roles and the
    // database.
    if (!m_made) {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            // Under root, initdb runs as nobody and could not create the data folder unless nobody
            // owns the cluster folder.
            if (!nobody || ::chown(QFile::encodeName(m_folder.path()).constData(), nobody->pw_uid,
                                   nobody->pw_gid) != 0) {
                m_skipReason = QStringLiteral("the cluster's folder cannot be given to the user nobody");
                return false;
            }
        }
        // taviro_admin becomes the superuser and trust lets every role in without a password;
        // --no-sync here and fsync=off below trade durability for speed in a cluster that is
        // thrown away.
        if (!run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("taviro_admin"),
                  QStringLiteral("--auth=trust"), QStringLiteral("--no-sync"), QStringLiteral("-E"),
                  QStringLiteral("UTF8"), QStringLiteral("--locale=C")})) {
            return false;
        }
        m_made = true;
    }
    // An empty listen_addresses turns TCP off, leaving the socket in the folder as the only way
    // in; the single quotes keep a path with spaces as one value.
    const QString options =
        QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -c fsync=off")
            .arg(m_folder.path());
    // -w makes pg_ctl return only once the server accepts connections, or fail after
    // ServerWaitSeconds.
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"),
              QString::number(ServerWaitSeconds), QStringLiteral("-D"), data, QStringLiteral("-l"),
              m_folder.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options})) {
        return false;
    }
    // Set before the checks below, so a later failure still lets stop() and the destructor shut
    // the running server down.
    m_running = true;
    PostgresConnection admin;
    // The taviro database may not exist yet, so this first connection goes to the postgres
    // database that initdb always creates.
    if (!admin.connect(
            conninfo().replace(QStringLiteral("dbname=taviro"), QStringLiteral("dbname=postgres")))) {
        m_skipReason = QStringLiteral("the cluster does not answer: ") + admin.errorMessage();
        return false;
    }
    // CREATE DATABASE runs only when pg_database has no row for taviro, which keeps a restart
    // after stop() from failing on the existing database.
    if (admin.execute(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = 'taviro'")).rowCount() == 0 &&
        !admin.execute(QStringLiteral("CREATE DATABASE taviro")).isOk()) {
        m_skipReason = QStringLiteral("the database cannot be made: ") + admin.errorMessage();
        return false;
    }
    return true;
}

bool PostgresCluster::stop()
{
    if (!m_running) {
        return true;
    }
    // When pg_ctl fails, m_running stays true, so the destructor tries again; fast mode ends open
    // sessions instead of waiting for clients to leave.
    m_running =
        !run(QStringLiteral("pg_ctl"),
             {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("fast"),
              QStringLiteral("-D"), m_folder.filePath(QStringLiteral("data"))});
    return !m_running;
}

QString PostgresCluster::conninfo(const QString& role) const
{
    // A host that names a folder makes libpq use the socket there, and the port picks the socket's
    // file name, which matches the server's default port; folder /tmp/x and role r give
    // host=/tmp/x port=5432 dbname=taviro user=r.
    return QStringLiteral("host=%1 port=5432 dbname=taviro user=%2").arg(m_folder.path(), role);
}

bool PostgresCluster::runAsAdmin(const QString& sql) const
{
    PostgresConnection admin;
    // Each call opens a new connection as taviro_admin.
    if (!admin.connect(conninfo())) {
        qWarning() << "cannot connect as the administrator:" << admin.errorMessage();
        return false;
    }
    const PostgresResult result = admin.execute(sql);
    if (!result.isOk()) {
        qWarning() << "the administrator's SQL failed:" << result.errorMessage();
    }
    return result.isOk();
}

bool PostgresCluster::addRecorderRoles(const QStringList& machineRoles) const
{
    // The DO block ignores an already existing group role, so the group part can run again; a
    // machine role that already exists makes the whole batch fail.
    QString sql = QStringLiteral("DO $$BEGIN CREATE ROLE taviro_recorder NOLOGIN; "
                                 "EXCEPTION WHEN duplicate_object THEN NULL; END$$;");
    // Each name is pasted into the SQL as given: {"m1"} appends CREATE ROLE m1 LOGIN IN ROLE
    // taviro_recorder;.
    for (const QString& role : machineRoles) {
        sql += QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE taviro_recorder;").arg(role);
    }
    return runAsAdmin(sql);
}

} // namespace taviro
