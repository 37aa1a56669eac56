#pragma once

#include "base/SystemDateService.h"

#include <QDBusConnection>

namespace taviro {

class Clock;

// Sets the date through the system's date service, org.freedesktop.timedate1, which asks for
// authorisation itself and refuses while the clock is kept by network time. Events (and so the
// monitor tick) go on while it waits for that answer.
class TimedateService final : public SystemDateService
{
public:
    explicit TimedateService(const Clock& clock, const QDBusConnection& bus = QDBusConnection::systemBus());
    DateChangeResult setSystemDate(const QDate& date) override;

private:
    const Clock& m_clock;
    QDBusConnection m_bus;
};

} // namespace taviro
