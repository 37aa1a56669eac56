/*
 * Shows the options pages as tabs with Help and Close buttons and notes whether the person closed
 * the window. Close, a close box click (a spontaneous close event) and Escape set the flag; a
 * close made by the program does not. Help only emits helpRequested for the controller to answer.
 */
#include "options/OptionsDialog.h"

#include "options/OptionsPage.h"

#include "ui_OptionsDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace taviro {

// A fixed-size dialog whose title bar shows only the title and the close box.
OptionsDialog::OptionsDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::OptionsDialog>())
{
    m_ui->setupUi(this);
    m_ui->imgIcon->setPixmap(windowIcon().pixmap(16, 16));
    connect(m_ui->cmdHelp, &QPushButton::clicked, this, &OptionsDialog::helpRequested);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, [this] {
        m_closedByPerson = true;
        accept();
    });
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::addPage(OptionsPage& page)
{
    m_pages.append(&page);
    m_ui->sstOptions->addTab(page.pageWidget(), page.pageTitle());
    // Every add selects the first tab again, so the window always opens on the first page added.
    m_ui->sstOptions->setCurrentIndex(0);
}

void OptionsDialog::closeEvent(QCloseEvent* event)
{
    // Spontaneous close events come from the window system; a close() called by the program is not
    // spontaneous.
    if (event->spontaneous()) {
        m_closedByPerson = true;
    }
    QDialog::closeEvent(event);
}

void OptionsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_closedByPerson = true;
    }
    QDialog::keyPressEvent(event);
}

} // namespace taviro
