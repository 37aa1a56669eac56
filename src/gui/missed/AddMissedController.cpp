/*
 * Opens the missed-session dialog whenever the main window asks for it, and passes each session
 * the dialog offers to the core's missed sessions. The dialog is filled from the clock's date, the
 * connection's entries and the stored users before it runs modally.
 */
#include "missed/AddMissedController.h"

#include "main/MainWindow.h"
#include "missed/AddMissedDialog.h"

#include "app/Application.h"
#include "base/Clock.h"
#include "net/ConnectionLayer.h"
#include "users/UserStore.h"

namespace taviro {

AddMissedController::AddMissedController(MainWindow& window, Application& core, const Clock& clock,
                                         QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_core(core)
    , m_clock(clock)
{
    connect(&m_window, &MainWindow::addMissedSessionRequested, this, &AddMissedController::open);
}

void AddMissedController::open()
{
    MissedSessions& missed = m_core.missedSessions();
    // When the missed sessions may not be opened, no dialog is shown at all.
    if (!missed.mayOpen()) {
        return;
    }
    AddMissedDialog dialog(&m_window);
    dialog.clear(m_clock.now().date());
    dialog.setChoices(MissedSessions::accountChoices(m_core.connection().listEntries()),
                      MissedSessions::userChoices(UserStore(m_core.settings()).users()));
    // The lambda captures missed and dialog by reference; that holds because exec() keeps the
    // dialog running within this call, and the connection goes with the dialog. A session refused
    // leaves the fields as typed.
    connect(&dialog, &AddMissedDialog::addRequested, &dialog, [&] {
        if (missed.add(dialog.session())) {
            dialog.clear(m_clock.now().date());
        }
    });
    dialog.exec();
}

} // namespace taviro
