#pragma once

#include "reports/ReportPage.h"

#include <QWidget>

namespace taviro {

// The preview's sheet of paper: one report page drawn at its real size on the screen.
class ReportPageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReportPageWidget(QWidget* parent = nullptr);

    void setPage(const ReportPage& page);
    const ReportPage& page() const { return m_page; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReportPage m_page;
};

} // namespace taviro
