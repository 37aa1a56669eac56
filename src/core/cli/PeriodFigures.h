#pragma once

#include "accounts/RemainingFigures.h"
#include "base/UsagePeriod.h"

#include <QDate>

#include <optional>

namespace taviro {

// One period's usage of an account in machine units, with the account's limits for it and what
// remains of them as the limit rules judge it. An open end of the period (all time) is an invalid
// date; a limit of none is empty.
struct PeriodFigures
{
    UsagePeriod period = UsagePeriod::Daily;
    QDate from;
    QDate to;
    qint64 seconds = 0;
    qint64 bytes = 0;
    std::optional<qint64> limitSeconds;
    std::optional<qint64> limitBytes;
    // In hours and megabytes, as the window shows them.
    RemainingFigures::Remaining remainingTime;
    RemainingFigures::Remaining remainingData;

    // What is left before a limit; below zero once it is passed.
    std::optional<qint64> remainingSeconds() const;
    std::optional<qint64> remainingBytes() const;
};

} // namespace taviro
