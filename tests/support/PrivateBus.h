#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace taviro {

// A D-Bus daemon of the test's own, set up like the system bus but open to everyone on it, with a
// connection to it. python3-dbusmock templates run on it as the system's services. Everything
// stops with the object.
class PrivateBus
{
public:
    static const QString Python;

    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Why a dbusmock template cannot run here ("networkmanager", "timedated"); empty when it can.
    static QString unavailableReason(const QString& templateName);

    // Starts the daemon and connects to it; false with `problem` set when it does not come up.
    bool start(QString* problem);
    // Starts the daemon with the system bus's own default policy (every user may connect, nobody
    // may own a name or call a method) and the policy files included, reachable by every user of
    // the machine: for services that live by their policy file.
    bool startWithPolicy(const QStringList& policyFiles, QString* problem);
    // Stops the daemon and starts it again at the same address, as a restart of the system bus
    // does; every connection to it is lost, this object's own is made again.
    bool restart(QString* problem);
    // Starts dbusmock's template `templateName` (a name, or the path of a template file) in
    // `process`, with `arguments` after it; its standard error goes to logPath() of its base name.
    bool startTemplate(QProcess& process, const QString& templateName, const QStringList& arguments,
                       QString* problem);
    // Waits until `service` has its name on the bus.
    bool waitForService(const QString& service, const QProcess& process, QString* problem) const;

    QString connectionName() const { return m_connectionName; }
    // The daemon's address, for programs that should take it as their system bus; without the
    // daemon's guid, so that it leads to the bus after a restart too.
    QString address() const { return m_address.section(QStringLiteral(",guid="), 0, 0); }
    QDBusConnection bus() const { return QDBusConnection(m_connectionName); }
    QString logPath(const QString& templateName) const;
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Terminates a process, then kills it if it lingers.
    static void stop(QProcess& process);

private:
    bool launch(QString* problem);
    bool writeConfig(const QString& policies, QString* problem);

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_connectionName;
};

} // namespace taviro
