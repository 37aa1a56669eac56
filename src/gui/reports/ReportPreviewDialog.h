#pragma once

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class ReportPreviewDialog;
}

namespace taviro {

class ReportPageWidget;
class UsageReport;

// The report's print preview: one page at a time on a sheet of paper, chosen with the page control
// or Page Up and Page Down (which wrap round), with the print command at hand. Each page is read
// afresh; the page count is the one of the report it was opened with.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    // failed is told when a page cannot be read.
    ReportPreviewDialog(const UsageReport& report, std::function<void()> failed, QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    int currentPage() const;
    void showPage(int number);
    const ReportPageWidget& pageWidget() const { return *m_page; }

signals:
    void printRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void turnPage(int step);

    std::unique_ptr<Ui::ReportPreviewDialog> m_ui;
    const UsageReport& m_report;
    std::function<void()> m_failed;
    ReportPageWidget* m_page;
};

} // namespace taviro
