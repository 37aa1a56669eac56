/*
 * Runs a dbus-daemon of the test's own in a temporary folder and connects Qt to it under a
 * connection name unique to each object. start() or startWithPolicy() writes bus.conf with a
 * chosen policy, then launch() starts the daemon, reads the address it prints and connects;
 * restart() runs launch() again with the same config and socket path. startTemplate() launches a
 * dbusmock template with both bus addresses pointed at this daemon, and waitForService() polls
 * until the template's name appears. The destructor drops the Qt connection before it stops the
 * daemon.
 */
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace taviro {

const QString PrivateBus::Python = QStringLiteral("/usr/bin/python3");

PrivateBus::PrivateBus()
{
    // QDBusConnection shares connections by name, so each object gets its own (private-bus-1,
    // private-bus-2, ...); the counter never goes back, so no name is reused within a process.
    static int instances = 0;
    m_connectionName = QStringLiteral("private-bus-%1").arg(++instances);
}

PrivateBus::~PrivateBus()
{
    // The named connection is dropped before the daemon exits, so Qt holds no connection to a
    // daemon that is gone.
    QDBusConnection::disconnectFromBus(m_connectionName);
    stop(m_daemon);
}

void PrivateBus::stop(QProcess& process)
{
    // A process that never started, or has already ended, is left as it is.
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    // terminate() sends SIGTERM and allows 3 seconds; only a process still running after that gets
    // SIGKILL and another 3-second wait.
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

QString PrivateBus::unavailableReason(const QString& templateName)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/dbus-daemon"))) {
        return QStringLiteral("dbus-daemon is not installed (package dbus)");
    }
    QProcess probe;
    // Importing dbusmock.templates.NAME proves that both the package and that template are
    // present.
    probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import dbusmock.templates.") + templateName});
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        return QStringLiteral("%1 cannot import dbusmock (package python3-dbusmock)").arg(Python);
    }
    return {};
}

// Any connection may own any name and send to anything, so dbusmock can claim whatever well-known
// name a test needs.
bool PrivateBus::start(QString* problem)
{
    // Like the system bus, but private to this test and open to everyone on it.
    return writeConfig(QStringLiteral("<policy context=\"default\"><allow send_destination=\"*\" "
                                      "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/>"
                                      "</policy>"),
                       problem) &&
           launch(problem);
}

bool PrivateBus::startWithPolicy(const QStringList& policyFiles, QString* problem)
{
    // Each file is included by its absolute path and XML-escaped, so relative names, and
    // characters such as & or <, come through bus.conf intact.
    QString includes;
    for (const QString& file : policyFiles) {
        includes +=
            QStringLiteral("<include>%1</include>").arg(QFileInfo(file).absoluteFilePath().toHtmlEscaped());
    }
    // This default context works like a system bus: names cannot be owned and method calls cannot
    // be sent unless an included file allows it, while requested replies, signals and calls to the
    // bus daemon itself pass.
    const QString policies =
        QStringLiteral(
            "<policy context=\"default\"><allow user=\"*\"/><deny own=\"*\"/>"
            "<deny send_type=\"method_call\"/><allow send_type=\"signal\"/>"
            "<allow send_requested_reply=\"true\" send_type=\"method_return\"/>"
            "<allow send_requested_reply=\"true\" send_type=\"error\"/>"
            "<allow receive_type=\"method_call\"/><allow receive_type=\"method_return\"/>"
            "<allow receive_type=\"error\"/><allow receive_type=\"signal\"/>"
            "<allow send_destination=\"org.freedesktop.DBus\" send_interface=\"org.freedesktop.DBus\"/>"
            "<allow send_destination=\"org.freedesktop.DBus\" "
            "send_interface=\"org.freedesktop.DBus.Introspectable\"/>"
            "<allow send_destination=\"org.freedesktop.DBus\" "
            "send_interface=\"org.freedesktop.DBus.Properties\"/>"
            "</policy>") +
        includes;
    // The socket lies in the temporary folder, which only its owner could enter.
    if (!QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                 QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther)) {
        *problem = QStringLiteral("the bus's folder cannot be opened to every user");
        return false;
    }
    return writeConfig(policies, problem) && launch(problem);
}

bool PrivateBus::writeConfig(const QString& policies, QString* problem)
{
    QFile file(m_dir.filePath(QStringLiteral("bus.conf")));
    // An unusable temporary folder and a file that cannot be opened both report the same problem.
    if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        *problem = QStringLiteral("no temporary folder for the bus");
        return false;
    }
    // The system type and EXTERNAL authentication make the daemon identify clients by their Unix
    // credentials, as a system bus does; it listens on a socket named bus inside the folder.
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>system</type><listen>unix:path=%1/bus</listen><auth>EXTERNAL</auth>\n"
                   "%2</busconfig>\n")
                   .arg(m_dir.path(), policies)
                   .toUtf8());
    return true;
}

bool PrivateBus::restart(QString* problem)
{
    // The connection and daemon go first, and the old socket file is removed so the new daemon can
    // listen at the same path, keeping the address clients already hold.
    QDBusConnection::disconnectFromBus(m_connectionName);
    stop(m_daemon);
    QFile::remove(m_dir.filePath(QStringLiteral("bus")));
    return launch(problem);
}

bool PrivateBus::launch(QString* problem)
{
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    // --nofork keeps the daemon a child of QProcess so stop() can end it; --print-address=1 writes
    // the bus address to file descriptor 1, standard output.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) {
        *problem = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    // The address is the first line on standard output; this polls in 100 ms steps for up to 10
    // seconds.
    while (!m_daemon.canReadLine() && !deadline.hasExpired()) {
        m_daemon.waitForReadyRead(100);
    }
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    // An empty address, from a timeout or an early exit, is reported together with the daemon's
    // standard error, which explains a rejected config.
    if (m_address.isEmpty()) {
        *problem = QStringLiteral("dbus-daemon gave no address: ") +
                   QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return false;
    }
    const QDBusConnection connection = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!connection.isConnected()) {
        *problem = QStringLiteral("cannot connect to the private bus: ") + connection.lastError().message();
        return false;
    }
    return true;
}

QString PrivateBus::logPath(const QString& templateName) const
{
    return m_dir.filePath(templateName + QStringLiteral(".log"));
}

bool PrivateBus::startTemplate(QProcess& process, const QString& templateName, const QStringList& arguments,
                               QString* problem)
{
    // Both addresses point at the private bus, so a template that asks for either the system or
    // the session bus lands on it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    // The template's output is thrown away and its errors go to NAME.log in the bus folder;
    // baseName() turns a template given as a file such as /x/foo.py into foo.log.
    process.setStandardErrorFile(logPath(QFileInfo(templateName).baseName()));
    process.start(Python, QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                      QStringLiteral("--template"), templateName} +
                              arguments);
    // Only the process start is checked here; whether the template's name has appeared is left to
    // waitForService().
    if (!process.waitForStarted(5000)) {
        *problem = QStringLiteral("%1 did not start: %2").arg(Python, process.errorString());
        return false;
    }
    return true;
}

bool PrivateBus::waitForService(const QString& service, const QProcess& process, QString* problem) const
{
    const QDeadlineTimer deadline(10000);
    // Polls every 20 ms for up to 10 seconds, stopping early once the process has exited, because
    // an ended template can no longer register its name.
    while (!deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        if (bus().interface()->isServiceRegistered(service)) {
            return true;
        }
        // msleep blocks without running Qt events; each check is itself a blocking call to the bus
        // daemon.
        QThread::msleep(20);
    }
    *problem = service + QStringLiteral(" did not come up on the private bus");
    return false;
}

} // namespace taviro
