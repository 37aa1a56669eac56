#pragma once

#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QString>

#include <functional>

namespace taviro {

// A log's rows replaced by those of another, read page by page, as a private copy of a log is
// filled: one transaction, and the indexes built once after the rows. Written page by page, each
// page a transaction of its own, every commit re-encrypted most of the indexes' pages, whose
// entries land all over them.
class UsageLogRefill
{
public:
    // A page of rows; an empty one ends the refill.
    using NextPage = std::function<QList<SessionRow>()>;

    // Every row of the log at `path` replaced by the pages of `nextPage`. Throws UsageLogError,
    // the log then as it was, when the log cannot be written or `nextPage` throws it.
    static void replaceRows(const QString& path, const QString& key, const NextPage& nextPage);
};

} // namespace taviro
