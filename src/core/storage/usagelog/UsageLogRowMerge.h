#pragma once

#include <QString>

namespace taviro {

// Rows of one usage log added to another that may have a key of its own, each row once: a row
// whose key (Date, TimeLogOn) the target holds already is left out, so merging the same log twice
// adds nothing. One transaction: a failure or a kill adds no row at all.
class UsageLogRowMerge
{
public:
    // Returns how many rows were added. Throws UsageLogError when either log cannot be read, the
    // source is of an earlier version, or the target cannot be written; the target is then as it was.
    static qint64 merge(const QString& sourcePath, const QString& sourceKey, const QString& targetPath,
                        const QString& targetKey);
    // Rolls back a merge that a kill cut short, when its journal is still beside the log: a
    // program's check of the log at start opens it read-only, which cannot.
    static void rollBackCutShort(const QString& path, const QString& key);
    // How many rows the log holds; throws UsageLogError when it cannot be read.
    static qint64 rowCount(const QString& path, const QString& key);
};

} // namespace taviro
