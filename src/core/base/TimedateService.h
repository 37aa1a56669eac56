#pragma once

#include "base/SystemDateService.h"

#include <QDBusConnection>

#include <optional>

namespace taviro {

class Clock;

// Sets the date through the system's date service, org.freedesktop.timedate1, which asks for
// authorisation itself and refuses while the clock is kept by network time. Events (and so the
// monitor tick) go on while it waits for that answer.
class TimedateService final : public SystemDateService
{
public:
    // On the system bus, connected when first needed: a recorder whose date never jumps never
    // opens the connection (nor the thread that serves it).
    explicit TimedateService(const Clock& clock);
    TimedateService(const Clock& clock, const QDBusConnection& bus);
    DateChangeResult setSystemDate(const QDate& date) override;
    bool isClockSynchronised() override;

private:
    QDBusConnection& bus();

    const Clock& m_clock;
    std::optional<QDBusConnection> m_bus;
};

} // namespace taviro
