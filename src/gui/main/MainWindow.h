#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QTableView;

namespace Ui {
class MainWindow;
}

namespace taviro {

class TrayIcon;

// The program's one permanent window. It shows what it is told and reports what the person asks
// for; every text it shows arrives formatted, and every decision is taken by whoever listens to its
// signals.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // Columns of the "Usage" frame; the rows are the periods 0 session, 1 day, 2 month, 3 total.
    enum class FigureKind
    {
        CurrentTime,
        RemainingTime,
        CurrentData,
        RemainingData
    };
    Q_ENUM(FigureKind)
    enum class Command
    {
        About,
        Help,
        Options,
        User,
        Database,
        Minimise
    };
    Q_ENUM(Command)
    static constexpr int PeriodCount = 4;
    static constexpr int CostCount = 3;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Connection frame.
    void setAccounts(const QStringList& entryNames);
    QString chosenEntry() const;
    void setChosenEntry(const QString& entryName);
    void showConnectedControls(bool connected, const QString& account = {});
    void setConnectionName(const QString& text);
    void setUsageAccount(const QString& account);
    void setOnline(bool online);
    void setOnSince(const QString& timeText, const QString& dateText);
    // 0 account (provider) cost, 1 phone cost, 2 total.
    void setCost(int index, const QString& text);
    void setActiveUser(const QString& user);
    QString activeUser() const;
    void setUserUsage(const QString& timeText, const QString& dataText);
    void setUsersEnabled(bool enabled);
    void setDetailShown(bool shown);
    bool isDetailShown() const;

    // Usage frame.
    void setFigure(int period, FigureKind kind, const QString& text);
    // A remaining amount, or a passed limit (shown in red).
    void setRemaining(int period, FigureKind kind, const QString& text, bool over);
    bool isRemainingOver(int period, FigureKind kind) const;
    QString figure(int period, FigureKind kind) const;

    // Usage Log tab; the model is set by whoever owns the log.
    QTableView* historyView() const;

    void setCommandEnabled(Command command, bool enabled);
    void setBusy(bool busy);

    // Why no session is being recorded, shown above everything and in the tray tip; empty while
    // recording works.
    void setNotRecording(const QString& reason);
    // What is done with the usage log on a worker before anything is recorded in it (its check,
    // its repair, its backup), with why: said in the same place and in the tray tip. An empty
    // headline when nothing is.
    void setLogWork(const QString& headline, const QString& detail = {});
    static QString logBeingCheckedText();
    static QString logBeingRepairedText();
    static QString logBeingBackedUpText();
    // While another Taviro (the service) records: `headline` (in bold) and `detail` say so above
    // everything, the headline also in the tray tip, and the controls that would dial, hang up or
    // change the log are disabled.
    void setWatching(const QString& headline, const QString& detail);
    QString watchingText() const { return m_watching; }
    // While the system's service records and this window is its client: the line as above, the
    // connection's controls, "User..." and "DBase" left to work through the service, the rest
    // disabled.
    void setServiceClient(const QString& headline, const QString& detail);
    // Today's allowance and the month's forecast in short, on lines of their own in the tray tip.
    void setPlanTip(const QString& tip);
    // The figures of every machine in short, on a line of its own in the tray tip.
    void setSharedTip(const QString& tip);
    TrayIcon* trayIcon() const;
    QString trayTip() const;
    // Minimised to the tray when there is one, to the task bar otherwise; also before the first show.
    void minimiseToTray();
    void restoreMainWindow();
    void centreOnScreen();
    // Once set, the next close is let through instead of being turned into exitRequested().
    void setExitConfirmed(bool confirmed);

    void showAbout();
    void showHelp();

signals:
    void accountChosen(const QString& entryName);
    void connectRequested(const QString& entryName);
    void disconnectRequested();
    void detailToggled(bool shown);
    void exitRequested();
    void optionsRequested();
    void userRequested();
    // Where the database menu opens: just below its button.
    void databaseMenuRequested(const QPoint& globalPosition);
    void addMissedSessionRequested();
    void currentTabChanged(int index);
    void minimisedToTray();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void connectControls();
    void showServiceLine(const QString& headline, const QString& detail);
    void applyDetail();
    void showTabPicture(int index);
    void onMinimised();
    QLabel* figureLabel(int period, FigureKind kind) const;

    std::unique_ptr<Ui::MainWindow> m_ui;
    TrayIcon* m_tray;
    QString m_notRecording;
    QString m_watching;
    QString m_planTip;
    QString m_sharedTip;
    QString m_logWork;
    std::array<std::array<QLabel*, 4>, PeriodCount> m_figures{};
    std::array<QLabel*, CostCount> m_costs{};
    QList<QWidget*> m_detailWidgets;
    QList<QWidget*> m_userUsageWidgets;
    bool m_usersEnabled = false;
    bool m_exitConfirmed = false;
    bool m_busy = false;
};

} // namespace taviro
