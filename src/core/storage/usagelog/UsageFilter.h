#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace taviro {

// Which rows of the log a statistic covers: a range of dates, both ends included, and optionally
// one account and one user (names compared without regard to letter case). A start after the end
// selects nothing.
struct UsageFilter
{
    QDate from;
    QDate to;
    std::optional<QString> account;
    std::optional<QString> user;
};

} // namespace taviro
