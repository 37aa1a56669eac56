/*
 * Shows a UsageReport one page at a time. The spin box holds the page number and drives showPage,
 * which reads that page from the report and gives it to the page widget. An event filter on the
 * dialog and on every child catches Page Up and Page Down and steps the spin box, wrapping round
 * at both ends. A page that cannot be read leaves the last page shown and calls the failed
 * callback.
 */
#include "reports/ReportPreviewDialog.h"

#include "ui_ReportPreviewDialog.h"

#include "reports/ReportPageWidget.h"
#include "reports/UsageReport.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <limits>

namespace taviro {

ReportPreviewDialog::ReportPreviewDialog(const UsageReport& report, std::function<void()> failed,
                                         QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::ReportPreviewDialog>())
    , m_report(report)
    , m_failed(std::move(failed))
    , m_page(new ReportPageWidget)
{
    m_ui->setupUi(this);
    m_page->setObjectName(QStringLiteral("picReport"));
    m_ui->fmeReportContain->setWidget(m_page);
    m_ui->fmeReportContain->verticalScrollBar()->setObjectName(QStringLiteral("vsbReport"));
    m_ui->fmeReportContain->horizontalScrollBar()->setObjectName(QStringLiteral("hsbReport"));
    // The report counts pages in qint64 but the spin box takes int, so its maximum is capped at
    // the largest int.
    m_ui->updPage->setMaximum(int(std::min<qint64>(report.pageCount(), std::numeric_limits<int>::max())));
    connect(m_ui->updPage, &QSpinBox::valueChanged, this, &ReportPreviewDialog::showPage);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->cmdPrint, &QToolButton::clicked, this, &ReportPreviewDialog::printRequested);
    // The window sees Page Up and Page Down before any of its controls does.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    installEventFilter(this);
    showPage(1);
}

ReportPreviewDialog::~ReportPreviewDialog() = default;

int ReportPreviewDialog::currentPage() const
{
    return m_ui->updPage->value();
}

void ReportPreviewDialog::showPage(int number)
{
    m_ui->lblPage->setText(tr("Page %1 of %2").arg(number).arg(m_ui->updPage->maximum()));
    try {
        m_page->setPage(m_report.page(number));
    } catch (...) {
        if (m_failed) {
            m_failed();
        }
    }
}

void ReportPreviewDialog::turnPage(int step)
{
    QSpinBox* pages = m_ui->updPage;
    int next = pages->value() + step;
    if (next > pages->maximum()) {
        next = pages->minimum();
    } else if (next < pages->minimum()) {
        next = pages->maximum();
    }
    // With a single page, a step either way wraps back to the same value, and setValue would then
    // emit nothing, so the page is redrawn directly.
    if (next == pages->value()) {
        showPage(next);
    } else {
        pages->setValue(next);
    }
}

bool ReportPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
            // ShortcutOverride is also accepted so that no shortcut takes the key, but the page
            // turns only on KeyPress, once for each press.
            if (event->type() == QEvent::KeyPress) {
                turnPage(key == Qt::Key_PageDown ? 1 : -1);
            }
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace taviro
