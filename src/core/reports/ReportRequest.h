#pragma once

#include "storage/usagelog/UsageFilter.h"

#include <QDate>
#include <QString>

#include <optional>

namespace taviro {

// The usage report's inputs: one account, optionally one user (empty for "(all)"), and the dates
// in the order the person gave them; a start after the end gives an empty report.
struct ReportRequest
{
    QString account;
    std::optional<QString> user;
    QDate start;
    QDate end;

    UsageFilter filter() const { return UsageFilter{start, end, account, user}; }
};

} // namespace taviro
