#pragma once

#include <QString>
#include <QTime>

namespace taviro {

// A window of the day must finish after it starts. The check only warns: the finish stays stored.
class TimeOrder
{
public:
    // True when the finish is before or at the start, compared to the second.
    static bool finishNotAfterStart(const QTime& start, const QTime& finish);

    static QString peakTimeMessage();
    static QString permissionTimeMessage();
};

} // namespace taviro
