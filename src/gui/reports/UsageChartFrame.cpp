/*
 * Wraps the designer-made chart widgets and turns their use into three signals: the chosen kind's
 * index, 2D or 3D, and a request to show the chart. The listener writes the kind, type,
 * description and note back through the setters.
 */
#include "reports/UsageChartFrame.h"

#include "ui_UsageChartFrame.h"

#include "reports/UsageChart.h"

namespace taviro {

UsageChartFrame::UsageChartFrame(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::UsageChartFrame>())
{
    m_ui->setupUi(this);
    m_ui->cmbUsage->addItems(UsageChart::kindNames());
    // No kind is chosen at start, so kind() returns -1 until the user or setKind picks one.
    m_ui->cmbUsage->setCurrentIndex(-1);
    m_ui->lblChartNote->hide();
    connect(m_ui->cmbUsage, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the list or choosing nothing reports -1, which is dropped. setKind also passes
        // through here, so restoring a saved kind emits kindChosen just as a user's choice does.
        if (index >= 0) {
            emit kindChosen(index);
        }
    });
    // clicked fires on a user click only, not on setChecked, so setIn3D emits nothing.
    connect(m_ui->optChartType_0, &QRadioButton::clicked, this, [this] { emit chartTypeChosen(false); });
    connect(m_ui->optChartType_1, &QRadioButton::clicked, this, [this] { emit chartTypeChosen(true); });
    connect(m_ui->cmdDisplayChart, &QPushButton::clicked, this, &UsageChartFrame::displayRequested);
}

UsageChartFrame::~UsageChartFrame() = default;

int UsageChartFrame::kind() const
{
    return m_ui->cmbUsage->currentIndex();
}

void UsageChartFrame::setKind(int index)
{
    m_ui->cmbUsage->setCurrentIndex(index);
}

bool UsageChartFrame::in3D() const
{
    return m_ui->optChartType_1->isChecked();
}

void UsageChartFrame::setIn3D(bool in3D)
{
    (in3D ? m_ui->optChartType_1 : m_ui->optChartType_0)->setChecked(true);
}

void UsageChartFrame::setDescription(const QString& text)
{
    m_ui->lbldescribechart->setText(text);
}

void UsageChartFrame::setNote(const QString& text)
{
    m_ui->lblChartNote->setText(text);
    m_ui->lblChartNote->setVisible(!text.isEmpty());
}

void UsageChartFrame::focusKinds()
{
    m_ui->cmbUsage->setFocus();
}

} // namespace taviro
