/*
 * Runs the system service for tests: a root-only state folder, a simulated network file, a
 * settings store, a private bus with the service's policy and optionally dbusmock's polkitd, and
 * the program itself as root. start() brings these up in order (bus, then polkit, then the service
 * with the bus's address) and waits until the service owns its name. Clients run through setpriv
 * as uid and gid 65534 with no extra groups, so each gdbus call passes the bus policy as an
 * unprivileged user would.
 */
#include "SystemServiceRig.h"

#include "storage/settings/UsersSettings.h"
#include "users/UserStore.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

#include <unistd.h>

namespace taviro {

namespace {

// The unprivileged user the clients run as.
const QString Nobody = QStringLiteral("65534");

// The state directory as systemd makes it: root's alone.
QString stateFolder(const QString& path)
{
    // mkpath also makes missing parents. The permissions (0700) then leave the profile closed to
    // nobody.
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// setpriv sets the real and effective uid and gid to 65534 and clears supplementary groups before
// running `command`. The bus address goes in through the environment, so gdbus --system reaches
// the private bus.
Answer runAsNobody(const QString& busAddress, const QStringList& command)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/usr/bin/setpriv"),
                  QStringList{QStringLiteral("--reuid=") + Nobody, QStringLiteral("--regid=") + Nobody,
                              QStringLiteral("--clear-groups")} +
                      command);
    Answer answer;
    // After 120 s the process is killed, and the answer keeps exitCode -1 with a note in errors.
    if (!process.waitForFinished(120'000)) {
        process.kill();
        process.waitForFinished();
        answer.errors = QStringLiteral("did not end");
        return answer;
    }
    // A crash or a kill gives -1, so ok() is false for it, as it is for any nonzero exit.
    answer.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    answer.output = QString::fromUtf8(process.readAllStandardOutput());
    answer.errors = QString::fromUtf8(process.readAllStandardError());
    return answer;
}

// Members are built in declaration order, so m_profile makes the state folder before the network,
// settings and program members use it.
SystemServiceRig::SystemServiceRig(const QString& binary)
    : m_profile(stateFolder(m_root.filePath(QStringLiteral("state"))))
    , m_network(m_root.filePath(QStringLiteral("simulation.json")), {Account})
    , m_settings(m_profile + QStringLiteral("/settings.db"))
    , m_program(binary, m_profile, m_network.path())
{
    // Nobody may read the simulation's file but must reach the bus beside it.
    QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                             QFile::ExeGroup | QFile::ExeOther);
    m_program.addArgument(QStringLiteral("--system"));
}

SystemServiceRig::~SystemServiceRig()
{
    // Polkit's process is ended here, terminated and then killed if it lingers, before any
    // member's destructor runs.
    PrivateBus::stop(m_polkit);
}

QString SystemServiceRig::unavailableReason()
{
    // Root is checked first because setpriv can change the user only for root. Each tool is then
    // looked for at its fixed path, and the first one missing is named.
    if (::geteuid() != 0) {
        return QStringLiteral(
            "needs root: the service runs as root and its clients as nobody through setpriv");
    }
    for (const char* tool : {"/usr/bin/dbus-daemon", "/usr/bin/setpriv", "/usr/bin/gdbus"}) {
        if (!QFile::exists(QString::fromLatin1(tool))) {
            return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
        }
    }
    return {};
}

void SystemServiceRig::defineUsers(bool forceLogin)
{
    UserStore users(m_settings);
    // QVERIFY returns from this function on failure and marks the test failed, so the remaining
    // settings are not written.
    QVERIFY(users.saveUserPassword(QStringLiteral("Supervisor"), SupervisorPassword));
    QVERIFY(users.saveUserPassword(QStringLiteral("Alice"), UserPassword));
    UsersSettings options(m_settings);
    QVERIFY(options.setIdentificationRequired(true));
    QVERIFY(options.setForceLogin(forceLogin));
}

bool SystemServiceRig::start(QString* problem)
{
    QStringList policies{QStringLiteral(TAVIRO_SOURCE_DIR "/resources/dbus/org.orvelle.Taviro1.conf")};
    if (m_withPolkit) {
        policies.append(polkitPolicy());
    }
    if (!m_bus.startWithPolicy(policies, problem)) {
        return false;
    }
    // Polkit is running and has its action allowed before the service is launched.
    if (m_withPolkit && !startPolkit(problem)) {
        return false;
    }
    m_program.setEnvironmentValue(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address());
    if (!m_program.start()) {
        *problem = QStringLiteral("the service did not start");
        return false;
    }
    const QDeadlineTimer deadline(120'000);
    // Polls every 100 ms, letting events run, for up to 120 s. Output containing "Not recording"
    // ends the wait early as a failure.
    while (!m_bus.bus().interface()->isServiceRegistered(Service)) {
        if (deadline.hasExpired() || m_program.output().contains(QStringLiteral("Not recording"))) {
            *problem = QStringLiteral("the service took no name: ") + m_program.output();
            return false;
        }
        QTest::qWait(100);
    }
    return true;
}

Answer SystemServiceRig::call(const QString& method, const QStringList& arguments) const
{
    // A timeout of 110 s stays below the 120 s that runAsNobody allows, so gdbus reports a timeout
    // itself instead of being killed.
    return runAsNobody(m_bus.address(),
                       // gdbus gives up after 25 s by default: the log's upkeep may take longer
                       // on a loaded machine.
                       QStringList{QStringLiteral("gdbus"), QStringLiteral("call"),
                                   QStringLiteral("--timeout"), QStringLiteral("110"),
                                   QStringLiteral("--system"), QStringLiteral("--dest"), Service,
                                   QStringLiteral("--object-path"), QStringLiteral("/org/orvelle/Taviro1"),
                                   QStringLiteral("--method"), Interface + u'.' + method} +
                           arguments);
}

QString SystemServiceRig::currentUser() const
{
    const Answer answer = runAsNobody(
        m_bus.address(),
        {QStringLiteral("gdbus"), QStringLiteral("call"), QStringLiteral("--system"),
         QStringLiteral("--dest"), Service, QStringLiteral("--object-path"),
         QStringLiteral("/org/orvelle/Taviro1"), QStringLiteral("--method"),
         QStringLiteral("org.freedesktop.DBus.Properties.Get"), Interface, QStringLiteral("CurrentUser")});
    // gdbus prints the value like (<'Alice'>,), so the text between the first two single quotes is
    // the name. Output with no quote, as on an error, gives an empty string.
    return answer.output.section(u'\'', 1, 1);
}

void SystemServiceRig::runPolkit(const QString& allowedAction)
{
    // This only records the request: start() reads both fields, so calling it after start() has no
    // effect.
    m_withPolkit = true;
    m_allowedAction = allowedAction;
}

void SystemServiceRig::listenAsNobody(QProcess& monitor) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address());
    monitor.setProcessEnvironment(environment);
    monitor.start(QStringLiteral("/usr/bin/setpriv"),
                  {QStringLiteral("--reuid=") + Nobody, QStringLiteral("--regid=") + Nobody,
                   QStringLiteral("--clear-groups"), QStringLiteral("gdbus"), QStringLiteral("monitor"),
                   QStringLiteral("--system"), QStringLiteral("--dest"), Service});
    monitor.waitForStarted();
    // Its match rules are in place once it has said whom it monitors.
    monitor.waitForReadyRead(10'000);
}

// polkitd is root's, as on the system bus.
QString SystemServiceRig::polkitPolicy() const
{
    // Inside a policy for root only, the file allows owning the polkit name and sending to it,
    // which the bus's default policy forbids.
    const QString path = m_root.filePath(QStringLiteral("polkit.conf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><policy user=\"root\"><allow own=\"org.freedesktop.PolicyKit1\"/>"
               "<allow send_destination=\"org.freedesktop.PolicyKit1\"/></policy></busconfig>\n");
    return path;
}

bool SystemServiceRig::startPolkit(QString* problem)
{
    // The name is awaited before any call, since a SetAllowed sent earlier would find no owner.
    if (!m_bus.startTemplate(m_polkit, QStringLiteral("polkitd"), {}, problem) ||
        !m_bus.waitForService(QStringLiteral("org.freedesktop.PolicyKit1"), m_polkit, problem)) {
        return false;
    }
    // SetAllowed on dbusmock's Mock interface sets the actions the template grants, here a single
    // action.
    QDBusMessage allow = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.PolicyKit1"), QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("SetAllowed"));
    allow << QStringList{m_allowedAction};
    const QDBusMessage reply = m_bus.bus().call(allow);
    // An error reply, or no reply at all, fails the start with the bus's message.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        *problem = QStringLiteral("polkit's stand-in refused SetAllowed: ") + reply.errorMessage();
        return false;
    }
    return true;
}

} // namespace taviro
