#pragma once

#include <QtGlobal>

namespace taviro {

// Usage added up over the rows of a period. Empty figures (a row not updated yet) count as
// nothing; a period without rows gives zeros with rows == 0.
struct UsageSums
{
    double hours = 0;
    double megabytes = 0;
    qint64 rows = 0;

    bool isEmpty() const { return rows == 0; }
};

} // namespace taviro
