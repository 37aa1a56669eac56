/*
 * Adds two rows, today's allowance and the month's-end forecast, under the rows already in the
 * usage grid. Each row has a time figure and a data figure, and each figure spans two grid
 * columns. show() runs on every change of the month plans and writes both texts through
 * SteadyLabelText, so changes every second do not lay the window out again. The allowance turns
 * red when today's use exceeds it, and its row hides when neither kind has an allowance. The plan
 * summary reaches the window's tip only when it differs from the last one sent.
 */
#include "main/UsagePlanRows.h"

#include "main/MainWindow.h"
#include "main/SelectableOnDemand.h"
#include "main/SteadyLabelText.h"

#include "accounts/MonthPlans.h"

#include <QGridLayout>
#include <QLabel>

namespace taviro {

namespace {

QLabel* figureLabel(QWidget* parent, const QString& name, const QString& tip)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setToolTip(tip);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SelectableOnDemand::apply(label);
    return label;
}

} // namespace

UsagePlanRows::UsagePlanRows(MainWindow& window, const MonthPlans& plans, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_plans(plans)
{
    auto* grid = window.findChild<QGridLayout*>(QStringLiteral("layUsage"));
    QWidget* frame = grid->parentWidget();
    // rowCount is the first free row, so the new rows go after whatever the grid already holds.
    const int allowanceRow = grid->rowCount();
    m_captions = {new QLabel(tr("Today's Allowance:"), frame), new QLabel(tr("Month's End:"), frame)};
    m_captions[0]->setObjectName(QStringLiteral("lblUsageRow_4"));
    m_captions[1]->setObjectName(QStringLiteral("lblUsageRow_5"));
    m_allowance = {
        figureLabel(frame, QStringLiteral("lblAllowance_0"),
                    tr("Today's connection time against what the monthly time limit allows each day")),
        figureLabel(frame, QStringLiteral("lblAllowance_1"),
                    tr("Today's data against what the monthly data limit allows each day")),
    };
    m_forecast = {
        figureLabel(frame, QStringLiteral("lblForecast_0"),
                    tr("The connection time expected by the month's end at the pace so far")),
        figureLabel(frame, QStringLiteral("lblForecast_1"),
                    tr("The data expected by the month's end at the pace so far")),
    };
    for (int row = 0; row < 2; ++row) {
        // Row 0 holds the allowance labels and row 1 the forecast, each under the same columns as
        // the rows above.
        const std::array<QLabel*, 2>& figures = row == 0 ? m_allowance : m_forecast;
        grid->addWidget(m_captions[row], allowanceRow + row, 0);
        grid->addWidget(figures[0], allowanceRow + row, 1, 1, 2);
        grid->addWidget(figures[1], allowanceRow + row, 3, 1, 2);
    }
    connect(&plans, &MonthPlans::changed, this, &UsagePlanRows::show);
    show();
}

void UsagePlanRows::show()
{
    bool anyAllowance = false;
    for (const UsageKind kind : {UsageKind::Time, UsageKind::Data}) {
        const MonthPlan& plan = m_plans.plan(kind);
        // The kind's enum value indexes both arrays: index 0 for time, 1 for data.
        const auto index = static_cast<size_t>(kind);
        SteadyLabelText::set(m_allowance[index], MonthPlans::allowanceText(kind, plan));
        // Over today's share: the month's limit comes closer than planned.
        const bool over = plan.allowance && plan.usedToday > *plan.allowance;
        m_allowance[index]->setProperty("over", over);
        // The colour is always set explicitly: when the use is not over, the window's button-text
        // colour brings back the normal look after a red spell.
        QPalette colours = m_allowance[index]->palette();
        colours.setColor(QPalette::WindowText,
                         over ? QColor(255, 0, 0) : m_window.palette().color(QPalette::ButtonText));
        m_allowance[index]->setPalette(colours);
        SteadyLabelText::set(m_forecast[index], MonthPlans::forecastText(kind, plan));
        // Set when either kind has an allowance. The forecast row is never hidden here.
        anyAllowance = anyAllowance || plan.allowance;
    }
    m_captions[0]->setVisible(anyAllowance);
    for (QLabel* label : m_allowance) {
        label->setVisible(anyAllowance);
    }
    const QString tip = m_plans.summary();
    // Sent only on a change, though show runs on every plan change.
    if (tip != m_tip) {
        m_tip = tip;
        m_window.setPlanTip(tip);
    }
}

} // namespace taviro
