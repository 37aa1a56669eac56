#include "DesktopApplication.h"

#include "qtprompts/InputBox.h"
#include "qtprompts/MessageBox.h"
#include "tray/TrayIcon.h"

#include "app/FirstRun.h"

#include <QApplication>

#include <utility>

namespace taviro {

namespace {

// Offscreen and minimal platforms draw nowhere: nobody could answer a dialog there.
bool nobodyCanSeeDialogs()
{
    const QString platform = QApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

DesktopApplication::DesktopApplication(SettingsStore& settings, const Clock& clock,
                                       SystemDateService* dateService, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_core(settings, clock, m_prompts, dateService)
    , m_controller(m_window, m_core)
    , m_statistics(m_window, m_core, clock)
    , m_users(m_core, m_prompts, m_window)
{
    m_prompts.setWindow(&m_window);
    MessageBox::setUnattended(nobodyCanSeeDialogs());
    InputBox::setUnattended(nobodyCanSeeDialogs());
    m_prompts.limitAsker().setUnattended(nobodyCanSeeDialogs());
    connect(&m_window, &MainWindow::exitRequested, this, [this] { requestExit(ExitReason::CloseBox); });
}

DesktopApplication::~DesktopApplication() = default;

bool DesktopApplication::start()
{
    if (m_core.start() != StartupSequence::Result::Started) {
        return false;
    }
    m_controller.loadWindow();
    m_statistics.loadFrames();
    m_users.loadWindow(!nobodyCanSeeDialogs());
    m_window.centreOnScreen();
    const bool firstRun = FirstRun::showFirstRunMessage(m_settings, m_prompts);
    // A signal or the desktop session's end may have ended the program while the welcome was
    // open: then nothing more starts.
    if (m_ended) {
        return true;
    }
    // Recording into nothing is not done quietly from the tray: the window says why.
    if (firstRun || !m_core.notRecordingReason().isEmpty()) {
        m_window.show();
    } else {
        m_window.minimiseToTray();
    }
    m_core.startMonitoring();
    return true;
}

ExitDecision DesktopApplication::requestExit(ExitReason mode)
{
    if (m_ended) {
        // Ended already, perhaps before its event loop ran: say so again, so that the loop stops.
        emit finished();
        return ExitDecision::End;
    }
    if (m_asking) {
        // One exit at a time: a second request from the person is the same question, and an end
        // from outside waits until the question has been closed.
        if (mode == ExitReason::SessionEnd || mode == ExitReason::EndedBySignal) {
            m_forcedWhileAsking = mode;
            if (QWidget* question = QApplication::activeModalWidget()) {
                question->close();
            }
        }
        return ExitDecision::Cancel;
    }
    ExitDecision decision = runExitRules(mode);
    if (decision == ExitDecision::Cancel && m_forcedWhileAsking) {
        decision = runExitRules(*std::exchange(m_forcedWhileAsking, std::nullopt));
    }
    return decision;
}

ExitDecision DesktopApplication::runExitRules(ExitReason mode)
{
    m_asking = true;
    const ExitDecision decision = m_core.exit(mode);
    m_asking = false;
    if (decision == ExitDecision::Cancel) {
        return decision;
    }
    m_ended = true;
    m_window.trayIcon()->removeFromSysTray();
    m_window.setExitConfirmed(true);
    // Hidden rather than closed: a close box that asked is still being handled.
    m_window.hide();
    // A question or the welcome still open would keep its own loop going.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
    }
    emit finished();
    return decision;
}

} // namespace taviro
