#include "base/TimedateService.h"

#include "base/Clock.h"

#include <QDBusMessage>

namespace taviro {

namespace {
constexpr int CallTimeoutMs = 120'000; // the authorisation dialog waits for a person
}

TimedateService::TimedateService(const Clock& clock, const QDBusConnection& bus)
    : m_clock(clock)
    , m_bus(bus)
{}

DateChangeResult TimedateService::setSystemDate(const QDate& date)
{
    if (!m_bus.isConnected()) {
        return {false, QStringLiteral("the system bus cannot be reached")};
    }
    const QDateTime now = m_clock.now();
    const QDateTime target(date, now.time());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    call << QVariant::fromValue<qint64>(target.toMSecsSinceEpoch() * 1000) << false << true;
    call.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = m_bus.call(call, QDBus::BlockWithGui, CallTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return {false, reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage()};
    }
    return {true, {}};
}

} // namespace taviro
