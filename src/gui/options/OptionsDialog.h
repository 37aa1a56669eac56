#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class OptionsDialog;
}

namespace taviro {

class OptionsPage;

// "Taviro Options": the pages on tabs, Help and Close. Everything is stored as it is changed, so
// there is no Apply and no Cancel. Shows only; OptionsController opens and closes it.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget* parent = nullptr);
    ~OptionsDialog() override;

    // The pages in the order of their tabs; the dialog does not own them beyond their widgets.
    void addPage(OptionsPage& page);
    const QList<OptionsPage*>& pages() const { return m_pages; }
    // True when the person closed it (Close, the close box or Escape), not the program.
    bool closedByPerson() const { return m_closedByPerson; }

signals:
    void helpRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::OptionsDialog> m_ui;
    QList<OptionsPage*> m_pages;
    bool m_closedByPerson = false;
};

} // namespace taviro
