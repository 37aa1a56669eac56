/*
 * Asks the usage-limit question by the first way that can reach the person: headless answers when
 * unattended, a desktop notification when the window is hidden and notifications exist, else the
 * modal dialog. m_asking guards against a second question arriving while the dialog's event loop
 * runs, and m_open exposes the dialog for that time.
 */
#include "UsageLimitAsker.h"

#include "UsageLimitDialog.h"

#include "main/MainWindow.h"

#include "prompts/DesktopNotifications.h"
#include "prompts/HeadlessPrompts.h"
#include "prompts/NotifiedUsageLimit.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace taviro {

UsageLimitAsker::UsageLimitAsker(MainWindow* window)
    : m_window(window)
{}

UsageLimitAsker::~UsageLimitAsker() = default;

void UsageLimitAsker::setWindow(MainWindow* window)
{
    m_window = window;
}

UsageLimitDialog* UsageLimitAsker::openDialog() const
{
    return m_open;
}

std::optional<UsageLimitAnswer> UsageLimitAsker::ask(const UsageLimitRequest& request)
{
    // A request arriving during the nested event loop of a running question gets no answer.
    if (m_asking) {
        return std::nullopt;
    }
    if (m_unattended) {
        // Goes straight to the headless answer without taking the one-question guard.
        return HeadlessPrompts().askUsageLimit(request);
    }
    m_asking = true;
    // The guard clears the flag on every return below, the notification's early return included.
    const auto done = qScopeGuard([this] { m_asking = false; });

    // Minimised or hidden both count as in the tray; with no window this is false and the dialog
    // opens unparented.
    const bool wasInTray = m_window && (m_window->isMinimized() || !m_window->isVisible());
    if (wasInTray && m_notifications && m_notifications->isAvailable()) {
        NotifiedUsageLimit notified(*m_notifications);
        notified.setSecondLength(m_secondLengthMs);
        // A notification with no answer falls through to the dialog.
        if (const std::optional<UsageLimitAnswer> answer = notified.ask(request)) {
            return answer;
        }
    }
    if (wasInTray) {
        m_window->restoreMainWindow();
        // Lets the restored window appear before the modal dialog is stacked over it.
        QCoreApplication::processEvents();
    }
    UsageLimitDialog dialog(request, m_secondLengthMs, m_window);
    m_open = &dialog;
    dialog.exec();
    m_open.clear();
    const UsageLimitAnswer answer = dialog.answer();
    // Checked again because the window may have been destroyed while the dialog ran.
    if (wasInTray && m_window) {
        m_window->minimiseToTray();
    }
    return answer;
}

} // namespace taviro
