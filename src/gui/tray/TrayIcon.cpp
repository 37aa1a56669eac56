#include "tray/TrayIcon.h"

#include "GuiResources.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace taviro {

TrayIcon::TrayIcon(QObject* parent)
    : QSystemTrayIcon(parent)
    , m_menu(std::make_unique<QMenu>())
{
    initGuiResources();
    setIcon(QIcon(QStringLiteral(":/taviro.svg")));
    m_menu->setObjectName(QStringLiteral("mnuTray"));
    m_menu->setTitle(QStringLiteral("TrayMenu"));
    m_restore = m_menu->addAction(tr("&Restore Taviro"));
    m_restore->setObjectName(QStringLiteral("mnuRestore"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuBar"));
    m_exit = m_menu->addAction(tr("&Exit Taviro"));
    m_exit->setObjectName(QStringLiteral("mnuExit"));
    // The default item is drawn in bold, as the one a double click would choose.
    m_menu->setDefaultAction(m_restore);
    setContextMenu(m_menu.get());

    connect(m_restore, &QAction::triggered, this, &TrayIcon::restoreRequested);
    connect(m_exit, &QAction::triggered, this, &TrayIcon::exitRequested);
    connect(this, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
}

TrayIcon::~TrayIcon() = default;

QString TrayIcon::cutTip(const QString& tip)
{
    if (tip.size() <= MaxTipLength) {
        return tip;
    }
    // Never leave half of a surrogate pair at the end.
    int length = MaxTipLength;
    if (tip.at(length - 1).isHighSurrogate()) {
        --length;
    }
    return tip.left(length);
}

void TrayIcon::changeToolTip(const QString& tip)
{
    setToolTip(cutTip(tip));
}

void TrayIcon::iconInSysTray()
{
    show();
}

void TrayIcon::removeFromSysTray()
{
    hide();
}

QMenu* TrayIcon::menu() const
{
    return m_menu.get();
}

QAction* TrayIcon::restoreAction() const
{
    return m_restore;
}

QAction* TrayIcon::exitAction() const
{
    return m_exit;
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Trays differ: some report a single click, some only a double click, some both.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
        emit restoreRequested();
    }
}

} // namespace taviro
