#pragma once

#include <QDate>
#include <QString>

namespace taviro {

// Which rows of the usage log a reader wants: a Date range whose invalid ends stay open, and an
// account and a user that match without regard to letter case (empty: any).
struct LogFilter
{
    QDate from;
    QDate to;
    QString account;
    QString user;
};

} // namespace taviro
