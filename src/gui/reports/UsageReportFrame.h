#pragma once

#include "reports/ReportRequest.h"

#include <QWidget>

#include <memory>

namespace Ui {
class UsageReportFrame;
}

namespace taviro {

// The "Usage Report" frame: account, user and dates of the report, and its three commands.
class UsageReportFrame : public QWidget
{
    Q_OBJECT

public:
    explicit UsageReportFrame(QWidget* parent = nullptr);
    ~UsageReportFrame() override;

    // Sorted; the first is chosen.
    void setAccounts(const QStringList& accounts);
    // Sorted after "(all)", which is chosen.
    void setUsers(const QStringList& users);
    void setRange(const QDate& start, const QDate& end);
    ReportRequest request() const;

signals:
    void previewRequested();
    void printRequested();
    void exportRequested();

private:
    std::unique_ptr<Ui::UsageReportFrame> m_ui;
};

} // namespace taviro
