/*
 * Talks to the freedesktop notification service over the given D-Bus connection. show() makes a
 * blocking Notify call and returns the server's id, while close() sends CloseNotification without
 * waiting. The service's ActionInvoked and NotificationClosed signals, subscribed in the
 * constructor, are passed on as Qt signals carrying the notification id.
 */
#include "prompts/DesktopNotifications.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace taviro {

const QString DesktopNotifications::Service = QStringLiteral("org.freedesktop.Notifications");
const QString DesktopNotifications::Path = QStringLiteral("/org/freedesktop/Notifications");
const QString DesktopNotifications::Interface = QStringLiteral("org.freedesktop.Notifications");

namespace {

// A Notify reply slower than 5000 ms is treated as a failed call.
constexpr int CallTimeoutMs = 5000;

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    // These signals arrive for every notification on the server, not only ours, so receivers must
    // filter by id.
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint)));
}

bool DesktopNotifications::isAvailable() const
{
    // The interface can be null, so it is checked before asking the bus whether the service name
    // is registered.
    return m_bus.isConnected() && m_bus.interface() &&
           m_bus.interface()->isServiceRegistered(Service).value();
}

std::optional<uint> DesktopNotifications::show(const DesktopNotification& notification, uint replacesId)
{
    QStringList actions;
    // Notify takes the buttons as one flat list: key, label, key, label.
    for (const auto& [key, label] : notification.actions) {
        actions << key << label;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // A notification with buttons waits for an answer: critical ones stay until answered or closed.
    QVariantMap hints;
    if (!notification.actions.isEmpty()) {
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
    }
    // In Notify's argument order: app name, replaced id, icon, summary, body, actions, hints,
    // timeout. A timeout of -1 lets the server decide, and 0 never expires.
    call.setArguments({QStringLiteral("Taviro"), replacesId, QStringLiteral("taviro"), notification.summary,
                       notification.body, actions, hints, notification.actions.isEmpty() ? -1 : 0});
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, CallTimeoutMs);
    // An error reply or a reply without arguments yields no id.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return reply.arguments().constFirst().toUInt();
}

void DesktopNotifications::close(uint id)
{
    // NoBlock: no reply is awaited, so a failed close goes unnoticed.
    m_bus.call(QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("CloseNotification"))
                   << id,
               QDBus::NoBlock);
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key)
{
    emit actionInvoked(id, key);
}

void DesktopNotifications::onClosed(uint id, uint reason)
{
    // The reason is dropped, so listeners cannot tell an expiry from a dismissal.
    Q_UNUSED(reason)
    emit closed(id);
}

} // namespace taviro
