/*
 * Builds the "DBase" menu from a list of items and turns each item's trigger into one chosen
 * signal carrying its Item value. Item values double as the numbers in the object names, which is
 * how action finds an item again.
 */
#include "database/DatabaseMenu.h"

namespace taviro {

DatabaseMenu::DatabaseMenu(QWidget* parent)
    : QMenu(tr("DBase"), parent)
{
    setObjectName(QStringLiteral("mnuDBase"));
    const auto add = [this](Item item, const QString& caption) {
        QAction* action = addAction(caption);
        // The number is the Item value, so Backup becomes mnuDBaseSub_3.
        action->setObjectName(QStringLiteral("mnuDBaseSub_%1").arg(int(item)));
        connect(action, &QAction::triggered, this, [this, item] { emit chosen(item); });
    };
    add(Location, tr("Current Database &Location"));
    add(OpenNew, tr("&Open New Database"));
    // Separators take the numbers 2 and 6 that no Item uses, so the names run 0 to 7 without gaps.
    addSeparator()->setObjectName(QStringLiteral("mnuDBaseSub_2"));
    add(Backup, tr("&Backup Current Database"));
    add(Restore, tr("&Restore and Open a Backup"));
    add(Repair, tr("R&epair Current Database"));
    addSeparator()->setObjectName(QStringLiteral("mnuDBaseSub_6"));
    add(RemoveObsolete, tr("Backup and Remove &Obsolete Records"));
}

QAction* DatabaseMenu::action(Item item) const
{
    // Found by object name; null when no such child exists.
    return findChild<QAction*>(QStringLiteral("mnuDBaseSub_%1").arg(int(item)));
}

} // namespace taviro
