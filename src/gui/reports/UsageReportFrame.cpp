/*
 * Gathers a report's account, user and date range from the designer-made widgets into a
 * ReportRequest, and passes the three buttons on as the preview, print and export signals. The
 * account list holds names only, so one is chosen whenever any exists. The user list starts with
 * the all entry, which leaves the request's user unset.
 */
#include "reports/UsageReportFrame.h"

#include "ui_UsageReportFrame.h"

#include "base/DateTexts.h"
#include "reports/UsageQuery.h"

namespace taviro {

UsageReportFrame::UsageReportFrame(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::UsageReportFrame>())
{
    m_ui->setupUi(this);
    // Four-digit years, as every date of the program.
    for (QDateEdit* picker : {m_ui->dtpPrint_0, m_ui->dtpPrint_1}) {
        picker->setDisplayFormat(shortDateFormat());
    }
    // The user list starts with just the all entry, so request() has a choice before any users are
    // loaded.
    setUsers({});
    connect(m_ui->cmdPrintPreview, &QPushButton::clicked, this, &UsageReportFrame::previewRequested);
    connect(m_ui->cmdPrintReport, &QPushButton::clicked, this, &UsageReportFrame::printRequested);
    connect(m_ui->cmdExport, &QPushButton::clicked, this, &UsageReportFrame::exportRequested);
}

UsageReportFrame::~UsageReportFrame() = default;

void UsageReportFrame::setAccounts(const QStringList& accounts)
{
    // The copy is sorted ignoring case and the caller's list is untouched; for example ["b", "A"]
    // is shown as A, b.
    QStringList sorted = accounts;
    sorted.sort(Qt::CaseInsensitive);
    m_ui->cmbReport_0->clear();
    m_ui->cmbReport_0->addItems(sorted);
    // With no accounts nothing is chosen, and request().account is then an empty text.
    m_ui->cmbReport_0->setCurrentIndex(sorted.isEmpty() ? -1 : 0);
}

void UsageReportFrame::setUsers(const QStringList& users)
{
    QStringList sorted = users;
    sorted.sort(Qt::CaseInsensitive);
    m_ui->cmbReport_1->clear();
    m_ui->cmbReport_1->addItem(UsageQuery::allEntry());
    m_ui->cmbReport_1->addItems(sorted);
    m_ui->cmbReport_1->setCurrentIndex(0);
}

void UsageReportFrame::setRange(const QDate& start, const QDate& end)
{
    m_ui->dtpPrint_0->setDate(start);
    m_ui->dtpPrint_1->setDate(end);
}

ReportRequest UsageReportFrame::request() const
{
    ReportRequest request;
    request.account = m_ui->cmbReport_0->currentText();
    // Index 0 is the all entry, and there user keeps its default.
    if (m_ui->cmbReport_1->currentIndex() > 0) {
        request.user = m_ui->cmbReport_1->currentText();
    }
    request.start = m_ui->dtpPrint_0->date();
    request.end = m_ui->dtpPrint_1->date();
    return request;
}

} // namespace taviro
