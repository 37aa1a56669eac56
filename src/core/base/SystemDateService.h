#pragma once

#include <QDate>
#include <QString>

namespace taviro {

struct DateChangeResult
{
    bool ok = false;
    // Why the date was not changed, in words a person can act on.
    QString message;
};

// Sets the computer's date, keeping the time of day.
class SystemDateService
{
public:
    virtual ~SystemDateService() = default;
    virtual DateChangeResult setSystemDate(const QDate& date) = 0;
    // Whether network time keeps the clock: then a jump of the date is a correction or a resume
    // from sleep, and setting it back would break the clock. False when it cannot be told.
    virtual bool isClockSynchronised() = 0;
};

} // namespace taviro
