#pragma once

#include "reports/QueryRequest.h"

#include <QStringList>

namespace taviro {

class UsageLog;

// The answer to one question of the usage query.
struct QueryAnswer
{
    double figure = 0; // hours or megabytes; the count for QueryCalculation::Count
    qint64 count = 0;  // sessions, distinct dates or distinct months of a year
    QString text;      // as the answer box shows it
};

// Sum, average, minimum, maximum or count of session, daily or monthly time or data over a range
// of dates. Daily and monthly averages spread the total over every calendar day of the range (or
// every 31 days of it), days without usage included.
class UsageQuery
{
public:
    static QStringList calculationNames();
    static QStringList fieldNames();
    static QString allEntry(); // "(all)"

    // Throws UsageLogError when the log cannot answer.
    static QueryAnswer calculate(const UsageLog& log, const QueryRequest& request);
};

} // namespace taviro
