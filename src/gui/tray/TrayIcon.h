#pragma once

#include <QSystemTrayIcon>

#include <memory>

class QAction;
class QMenu;

namespace taviro {

// The notification-area icon that stands for the main window: its tip names the user, activating
// it brings the window back, and its menu offers restore and exit. It is shown from the first
// minimise until the program ends.
class TrayIcon : public QSystemTrayIcon
{
    Q_OBJECT

public:
    // The longest tip the icon shows; longer tips are cut.
    static constexpr int MaxTipLength = 63;

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    void changeToolTip(const QString& tip);
    void iconInSysTray();
    void removeFromSysTray();

    QMenu* menu() const;
    QAction* restoreAction() const;
    QAction* exitAction() const;

    static QString cutTip(const QString& tip);

signals:
    void restoreRequested();
    void exitRequested();

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    std::unique_ptr<QMenu> m_menu;
    QAction* m_restore;
    QAction* m_exit;
};

} // namespace taviro
