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
    , m_users(m_core, m_prompts, m_window)
{
    m_prompts.setWindow(&m_window);
    MessageBox::setUnattended(nobodyCanSeeDialogs());
    InputBox::setUnattended(nobodyCanSeeDialogs());
    connect(&m_window, &MainWindow::exitRequested, this, [this] { requestExit(ExitReason::CloseBox); });
}

DesktopApplication::~DesktopApplication() = default;

bool DesktopApplication::start()
{
    if (m_core.start() == StartupSequence::Result::AlreadyRunning) {
        return false;
    }
    m_controller.loadWindow();
    m_users.loadWindow(!nobodyCanSeeDialogs());
    m_window.centreOnScreen();
    if (FirstRun::showFirstRunMessage(m_settings, m_prompts)) {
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
    emit finished();
    return decision;
}

} // namespace taviro
