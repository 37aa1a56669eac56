/*
 * Asks polkit over D-Bus whether a caller may perform Action. The caller's bus name becomes the
 * subject, the call goes out without blocking, and a watcher owned by context reads the reply and
 * hands done() a plain yes or no.
 */
#include "service/PolkitAuthorization.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QVariantMap>

namespace taviro {

namespace {

// 120,000 ms, two minutes, so the call can wait out a password prompt; a timed-out call comes back
// as an error and so as not authorized.
constexpr int AnswerTimeoutMs = 120'000;
// CheckAuthorization's flag: polkit may ask for a password through the caller's agent.
constexpr uint AllowUserInteraction = 1;

// polkit's subject, the caller's connection to the bus: (sa{sv}).
QDBusArgument busNameSubject(const QString& caller)
{
    QDBusArgument subject;
    subject.beginStructure();
    subject << QStringLiteral("system-bus-name")
            << QVariantMap{{QStringLiteral("name"), QVariant::fromValue(caller)}};
    subject.endStructure();
    return subject;
}

QDBusArgument noDetails()
{
    QDBusArgument details;
    details.beginMap(QMetaType::fromType<QString>(), QMetaType::fromType<QString>());
    details.endMap();
    return details;
}

bool isAuthorized(const QDBusMessage& reply)
{
    // An error reply, a timeout included, or a reply without arguments counts as a refusal.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    // (bba{ss}): authorized, a challenge, details.
    const QDBusArgument result = reply.arguments().constFirst().value<QDBusArgument>();
    bool authorized = false;
    bool challenge = false;
    result.beginStructure();
    result >> authorized >> challenge;
    // Only the first field decides; the challenge flag and the details are not read.
    return authorized;
}

} // namespace

void PolkitAuthorization::check(QDBusConnection bus, const QString& caller, QObject* context,
                                std::function<void(bool authorized)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.PolicyKit1"), QStringLiteral("/org/freedesktop/PolicyKit1/Authority"),
        QStringLiteral("org.freedesktop.PolicyKit1.Authority"), QStringLiteral("CheckAuthorization"));
    // Arguments in CheckAuthorization's order: subject, action id, empty details, flags, and an
    // empty cancellation id.
    call << QVariant::fromValue(busNameSubject(caller)) << Action << QVariant::fromValue(noDetails())
         << AllowUserInteraction << QString();
    // The watcher is a child of context: if context is destroyed first, the watcher and the
    // connection go with it, and done never runs.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, AnswerTimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(isAuthorized(watcher->reply()));
    });
}

} // namespace taviro
