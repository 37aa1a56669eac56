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
};

} // namespace taviro
