#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>

class QGroupBox;
class QLabel;

namespace taviro {

class MainWindow;
class SharedFigures;

// The frame "All Machines" below the "Usage" frame: the account's and the user's figures on
// every machine of the shared log, with when they were read; greyed, with their age, while the
// server cannot be reached. The same in short in the tray tip. Hidden without a shared log.
class SharedFigureRows : public QObject
{
    Q_OBJECT

public:
    SharedFigureRows(MainWindow& window, const SharedFigures& shared, QObject* parent = nullptr);

    // The line of the tray tip and the state line of the frame, for the figures as they stand.
    static QString tipText(const SharedFigures& shared);
    static QString stateText(const SharedFigures& shared);

private:
    void show();

    MainWindow& m_window;
    const SharedFigures& m_shared;
    QGroupBox* m_frame = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_accountHead = nullptr;
    QLabel* m_userHead = nullptr;
    // [period][column]: account time, account data, user time, user data.
    std::array<std::array<QLabel*, 4>, 4> m_figures{};
    QTimer m_clock;
    QString m_tip;
};

} // namespace taviro
