#pragma once

#include <QProgressDialog>

namespace taviro {

class StatisticsJob;

// The progress of statistics work that takes a while: a bar (or a moving one when the work cannot
// tell how far it is) and Cancel, which stops the work. It appears only once the work has run
// for a second, so quick work never flashes a window.
class JobProgress : public QProgressDialog
{
    Q_OBJECT

public:
    // measured: the work reports its progress in percent.
    JobProgress(StatisticsJob& job, const QString& label, bool measured, QWidget* parent);
};

} // namespace taviro
