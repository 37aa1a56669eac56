#pragma once

#include <QString>

namespace taviro {

// Puts a backup of the usage log in place of a log file.
class UsageLogRestore
{
public:
    // Writes a copy of the backup under a name of its own beside target, puts it on the disk and
    // then renames it over target in one step, so target holds either the old file or the whole
    // restored one at every moment. The backup is only read. The caller closes target first when
    // it has it open. Throws UsageLogError; target is untouched then.
    static void restore(const QString& backupPath, const QString& key, const QString& target);
    // Removes the copies of a restore to target that a crash left before they were renamed over
    // it (and their journals); returns how many files went. target itself is never touched.
    static int removeLeftovers(const QString& target);
};

} // namespace taviro
