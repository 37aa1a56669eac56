/*
 * Keeps the main window showing what another Taviro records. The constructor ties the watch's
 * refresh, session-change and recorder-run signals to the status, history and headline handlers.
 * loadWindow calls the same three once for the state at start. showStatus is static, so another
 * controller can fill the connection frame from any StatusFigures. Read failures do not stop the
 * window: a failed account list is ignored, and an unreadable history is reported on standard
 * error.
 */
#include "main/ServiceWatchController.h"

#include "main/MainWindow.h"
#include "main/MainWindowController.h"

#include "app/Application.h"
#include "base/DateTexts.h"
#include "cli/RecorderWatch.h"
#include "net/ConnectionLayer.h"

#include <QTextStream>

#include <exception>

namespace taviro {

ServiceWatchController::ServiceWatchController(MainWindow& window, MainWindowController& controller,
                                               Application& core, RecorderWatch& watch, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_controller(controller)
    , m_core(core)
    , m_watch(watch)
{
    connect(&m_watch, &RecorderWatch::refreshed, this, &ServiceWatchController::showSession);
    connect(&m_watch, &RecorderWatch::sessionChanged, this, &ServiceWatchController::fillHistory);
    connect(&m_watch, &RecorderWatch::recorderRunsChanged, this, &ServiceWatchController::showRecorder);
}

QString ServiceWatchController::recordedByServiceText()
{
    return tr("Recorded by the Taviro service.");
}

QString ServiceWatchController::serviceStoppedText()
{
    return tr("The Taviro service has stopped.");
}

void ServiceWatchController::loadWindow()
{
    try {
        m_window.setAccounts(m_core.connection().listEntries());
    } catch (const std::exception&) {
        // Only the list of the offline account choice, which is disabled here anyway.
    }
    // The headline, the session and the history are filled by the same handlers the signals call
    // later, so the first fill and later updates look alike.
    showRecorder(m_watch.recorderRuns());
    showSession();
    fillHistory();
}

void ServiceWatchController::showSession()
{
    showStatus(m_window, m_watch.status());
}

void ServiceWatchController::showStatus(MainWindow& window, const StatusFigures& status)
{
    // Without figures the account is an empty string, and that string goes to both the
    // chosen-entry box and the usage frame.
    const QString account = status.figures ? status.figures->account : QString();
    window.setOnline(status.online);
    if (status.online) {
        // The session's start is split for the frame into the long time text and the short date
        // text.
        window.setOnSince(longTimeText(status.sessionStart.time()),
                          shortDateText(status.sessionStart.date()));
        window.showConnectedControls(true, status.sessionAccount);
        window.setActiveUser(status.user);
    } else {
        window.showConnectedControls(false);
        window.setChosenEntry(account);
        // Offline, no session reports a connection name, so a placeholder is shown.
        window.setConnectionName(tr("(Unknown)"));
    }
    window.setUsageAccount(account);
}

void ServiceWatchController::showRecorder(bool runs)
{
    if (runs) {
        m_window.setWatching(
            recordedByServiceText(),
            tr("This window shows its figures; connecting, hanging up and changes to the usage "
               "log are the service's."));
    } else {
        m_window.setWatching(
            serviceStoppedText(),
            tr("Nothing is being recorded. These are the figures it recorded last; start the "
               "service again, or quit Taviro and start it again to record here."));
    }
}

void ServiceWatchController::fillHistory()
{
    // With the usage log closed there is nothing to read, so the history list is left as it
    // stands.
    if (!m_core.usageLog().isOpen()) {
        return;
    }
    try {
        m_controller.history().fillHistoryList();
    } catch (const std::exception& error) {
        QTextStream(stderr) << QStringLiteral("Taviro: the history list cannot be read: ") << error.what()
                            << '\n';
    }
}

} // namespace taviro
