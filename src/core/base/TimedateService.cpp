/*
 * Talks to the system date service over D-Bus. setSystemDate calls its SetTime with the chosen
 * date at the clock's current time of day, and isClockSynchronised reads its NTPSynchronized
 * property. Both reach the bus through bus(), which opens the system bus on first use unless one
 * was given; an unreachable bus gives a refusal or false.
 */
#include "base/TimedateService.h"

#include "base/Clock.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace taviro {

namespace {
constexpr int CallTimeoutMs = 120'000; // the authorisation dialog waits for a person
constexpr int QueryTimeoutMs = 2'000;
const QString Service = QStringLiteral("org.freedesktop.timedate1");
const QString Path = QStringLiteral("/org/freedesktop/timedate1");
} // namespace

TimedateService::TimedateService(const Clock& clock)
    : m_clock(clock)
{}

TimedateService::TimedateService(const Clock& clock, const QDBusConnection& bus)
    : m_clock(clock)
    , m_bus(bus)
{}

QDBusConnection& TimedateService::bus()
{
    if (!m_bus) {
        m_bus = QDBusConnection::systemBus();
    }
    return *m_bus;
}

DateChangeResult TimedateService::setSystemDate(const QDate& date)
{
    if (!bus().isConnected()) {
        return {false, QStringLiteral("the system bus cannot be reached")};
    }
    const QDateTime now = m_clock.now();
    const QDateTime target(date, now.time());
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, QStringLiteral("SetTime"));
    // Milliseconds times 1000 are the microseconds SetTime takes; false makes the time absolute,
    // and true lets the service ask for authorisation.
    call << QVariant::fromValue<qint64>(target.toMSecsSinceEpoch() * 1000) << false << true;
    call.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = bus().call(call, QDBus::BlockWithGui, CallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // The service's text is preferred, and its error name is used when it sent none.
        return {false, reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage()};
    }
    return {true, {}};
}

bool TimedateService::isClockSynchronised()
{
    if (!bus().isConnected()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << Service << QStringLiteral("NTPSynchronized");
    const QDBusMessage reply = bus().call(call, QDBus::Block, QueryTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    // The property comes back wrapped in a variant, so it is unwrapped before being read as a
    // bool.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

} // namespace taviro
