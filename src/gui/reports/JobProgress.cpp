#include "reports/JobProgress.h"

#include "reports/StatisticsJob.h"

namespace taviro {

JobProgress::JobProgress(StatisticsJob& job, const QString& label, bool measured, QWidget* parent)
    : QProgressDialog(label, tr("Cancel"), 0, measured ? 100 : 0, parent)
{
    setObjectName(QStringLiteral("dlgProgress"));
    setWindowTitle(tr("Taviro"));
    setWindowModality(Qt::WindowModal);
    // The job ends the window itself; a full bar must not hide it before.
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(1000);
    // The first value starts the second's wait afresh.
    setValue(0);
    connect(&job, &StatisticsJob::progressed, this, &QProgressDialog::setValue);
    connect(this, &QProgressDialog::canceled, &job, &StatisticsJob::cancel);
}

} // namespace taviro
