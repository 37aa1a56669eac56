#pragma once

#include <QObject>
#include <QString>

#include <array>

class QLabel;

namespace taviro {

class MainWindow;
class MonthPlans;

// Two rows below the "Usage" frame's figures: today's use against today's allowance, and where
// the month is heading; the same in short in the tray tip. They follow the account in use.
class UsagePlanRows : public QObject
{
    Q_OBJECT

public:
    UsagePlanRows(MainWindow& window, const MonthPlans& plans, QObject* parent = nullptr);

private:
    void show();

    MainWindow& m_window;
    const MonthPlans& m_plans;
    // Time, then data.
    std::array<QLabel*, 2> m_allowance{};
    std::array<QLabel*, 2> m_forecast{};
    std::array<QLabel*, 2> m_captions{};
    QString m_tip;
};

} // namespace taviro
