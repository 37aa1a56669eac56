#pragma once

#include <QObject>
#include <QTimer>

namespace taviro {

// Gives back the pages of program code that only start-up and occasional work touched. Reading
// the log's key, opening the databases and a backup run through a great deal of OpenSSL, SQLite
// and QtCore that the once-a-second tick never calls again; those pages would stay resident for
// the whole run. The kernel is asked to drop this process's read-only file pages; the few the
// tick uses come back from the page cache at its next run, and pages other programs map stay.
// Heap memory freed by that work is returned too.
class WorkingSetTrim final : public QObject
{
    Q_OBJECT

public:
    explicit WorkingSetTrim(QObject* parent = nullptr);
    // Once the work has settled: a further call before then moves the trim on.
    void trimAfter(int delayMs);
    // Mappings the kernel was asked about; 0 where it cannot be asked.
    static int trimNow();

private:
    QTimer m_timer;
};

} // namespace taviro
