#pragma once

#include <QMenu>

namespace taviro {

// The "DBase" menu shown under the toolbar's "db" button. Its items keep their object names
// (mnuDBaseSub_0 ... mnuDBaseSub_7) and report which one was chosen.
class DatabaseMenu : public QMenu
{
    Q_OBJECT

public:
    enum Item
    {
        Location = 0,
        OpenNew = 1,
        Backup = 3,
        Restore = 4,
        Repair = 5,
        RemoveObsolete = 7
    };

    explicit DatabaseMenu(QWidget* parent = nullptr);

    QAction* action(Item item) const;

signals:
    void chosen(DatabaseMenu::Item item);
};

} // namespace taviro
