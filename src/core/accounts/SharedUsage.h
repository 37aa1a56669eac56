#pragma once

#include "base/UsagePeriod.h"
#include "storage/usagelog/UsageLogSums.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <array>

namespace taviro {

// What the shared log is asked for: the other machines' use of one account and one user, for the
// running sessions, a day, a month and all time.
struct SharedUsageQuery
{
    QString machine;
    QString account;
    QString user;
    QDate day;
    // The account's month (by its first day of the month) and the user's calendar month.
    QDate accountMonthFrom;
    QDate accountMonthTo;
    QDate userMonthFrom;
    QDate userMonthTo;

    friend bool operator==(const SharedUsageQuery&, const SharedUsageQuery&) = default;
};

// The other machines' sums as the server had them at readAt, indexed by UsagePeriod. This
// machine's own figures are never taken from the server: its log is the truth and is fresher.
struct SharedUsageReading
{
    SharedUsageQuery query;
    std::array<UsageSums, 4> account{};
    std::array<UsageSums, 4> user{};
    QDateTime readAt;
};

} // namespace taviro
