#pragma once

#include <QDateTime>

namespace taviro {

// Session times are kept to the second, as the log stores them.
inline QDateTime toWholeSecond(const QDateTime& moment)
{
    const QTime time = moment.time();
    return QDateTime(moment.date(), QTime(time.hour(), time.minute(), time.second()));
}

} // namespace taviro
