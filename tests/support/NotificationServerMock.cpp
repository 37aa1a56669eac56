/*
 * Runs python3-dbusmock's notification_daemon template on a PrivateBus, then reads it back or
 * drives it through dbusmock's org.freedesktop.DBus.Mock interface. started() first checks that
 * dbusmock can run, then brings up the bus, the template process and its service name in that
 * order. shown() and closed() both decode the mock's recorded calls through callsOf(), while
 * pressAction() and dismiss() make the mock emit the signals a user's click would cause. The
 * destructor stops the server process before m_bus, and with it the daemon, is destroyed.
 */
#include "NotificationServerMock.h"

#include "prompts/DesktopNotifications.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QTest>

namespace taviro {

namespace {

const QString MockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString Template = QStringLiteral("notification_daemon");

QStringList texts(const QVariant& value)
{
    // Actions arrive as a D-Bus string array that Qt may hand over still wrapped in a
    // QDBusArgument; streaming it out gives the list, and a plain variant converts directly.
    if (value.canConvert<QDBusArgument>()) {
        QStringList list;
        value.value<QDBusArgument>() >> list;
        return list;
    }
    return value.toStringList();
}

} // namespace

std::unique_ptr<NotificationServerMock> NotificationServerMock::started(QString* skipReason, QString* problem)
{
    *skipReason = PrivateBus::unavailableReason(Template);
    if (!skipReason->isEmpty()) {
        return nullptr;
    }
    auto server = std::make_unique<NotificationServerMock>();
    // On failure the object is destroyed here, and its destructor ends whatever process did start.
    return server->start(problem) ? std::move(server) : nullptr;
}

NotificationServerMock::NotificationServerMock()
    : m_bus(std::make_unique<PrivateBus>())
{}

NotificationServerMock::~NotificationServerMock()
{
    stopServer();
}

bool NotificationServerMock::start(QString* problem)
{
    // The && chain keeps the order: the template is launched only once the bus is up, and the name
    // is awaited only once the process has started.
    return m_bus->start(problem) && m_bus->startTemplate(m_server, Template, {}, problem) &&
           m_bus->waitForService(DesktopNotifications::Service, m_server, problem);
}

void NotificationServerMock::stopServer()
{
    PrivateBus::stop(m_server);
}

QList<QVariantList> NotificationServerMock::callsOf(const QString& method)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(DesktopNotifications::Service, DesktopNotifications::Path,
                                       MockInterface, QStringLiteral("GetMethodCalls"));
    call << method;
    // Blocks up to 10 seconds; an error reply or a timeout yields an empty list, which looks the
    // same as no calls.
    const QDBusMessage reply = m_bus->bus().call(call, QDBus::Block, 10000);
    QList<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return calls;
    }
    // The reply is an array of (timestamp, arguments) structures in call order; the timestamp is
    // read only to step past it.
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 time = 0;
        QVariantList arguments;
        list.beginStructure();
        list >> time >> arguments;
        list.endStructure();
        calls.append(arguments);
    }
    list.endArray();
    return calls;
}

QList<NotificationServerMock::Shown> NotificationServerMock::shown()
{
    QList<Shown> shown;
    for (const QVariantList& arguments : callsOf(QStringLiteral("Notify"))) {
        // The indices follow Notify's argument order: 1 is replaces_id, 3 the summary, 4 the body
        // and 5 the actions; a missing entry becomes 0 or empty.
        shown.append({arguments.value(1).toUInt(), arguments.value(3).toString(),
                      arguments.value(4).toString(), texts(arguments.value(5))});
    }
    return shown;
}

QList<uint> NotificationServerMock::closed()
{
    QList<uint> ids;
    for (const QVariantList& arguments : callsOf(QStringLiteral("CloseNotification"))) {
        ids.append(arguments.value(0).toUInt());
    }
    return ids;
}

void NotificationServerMock::emitSignal(const QString& name, const QString& signature,
                                        const QVariantList& arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(DesktopNotifications::Service, DesktopNotifications::Path,
                                       MockInterface, QStringLiteral("EmitSignal"));
    // EmitSignal takes interface, name, signature and arguments, so the signal comes from the
    // notification service's own object.
    call.setArguments({DesktopNotifications::Interface, name, signature, arguments});
    // The blocking call returns once the mock has sent the signal; the tested program may still
    // have to receive it, which waitFor() allows for.
    m_bus->bus().call(call, QDBus::Block, 10000);
}

void NotificationServerMock::pressAction(uint id, const QString& key)
{
    emitSignal(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id, key});
}

void NotificationServerMock::dismiss(uint id)
{
    emitSignal(QStringLiteral("NotificationClosed"), QStringLiteral("uu"), {id, 2u});
}

bool NotificationServerMock::waitFor(const std::function<bool()>& done, int seconds)
{
    // The multiplication is done in 64 bits so that a large count of seconds does not overflow
    // int.
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // qWait runs events while it waits, so replies and signals can reach whatever done()
        // inspects; done() is tested before the deadline, so a condition met during the last wait
        // still counts.
        QTest::qWait(20);
    }
    return true;
}

} // namespace taviro
