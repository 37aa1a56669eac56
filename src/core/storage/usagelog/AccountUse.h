#pragma once

#include <QDate>
#include <QString>

namespace taviro {

// An account as the usage log knows it: its name as stored, how many rows it has and the days of
// its first and last.
struct AccountUse
{
    QString name;
    qint64 rows = 0;
    QDate firstDate;
    QDate lastDate;
};

} // namespace taviro
