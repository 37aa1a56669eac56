#pragma once

#include "maintenance/MissedSession.h"

#include <QDialog>
#include <QStringList>

#include <memory>

namespace Ui {
class AddMissedDialog;
}

namespace taviro {

// frmAddMissed: a missed session's date, log-on time, length, data, account and user. The log-off
// time follows the log-on time and the length as they are typed; each number box shows the number
// it was read as once it is left.
class AddMissedDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddMissedDialog(QWidget* parent = nullptr);
    ~AddMissedDialog() override;

    // Fills the lists and selects the first entry of each.
    void setChoices(const QStringList& accounts, const QStringList& users);
    // Today's date, noon, zero time and data, the first entries, the focus on the date.
    void clear(const QDate& today);
    MissedSession session() const;

signals:
    void addRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showLogOff();
    void selectFirstEntries();

    std::unique_ptr<Ui::AddMissedDialog> m_ui;
};

} // namespace taviro
