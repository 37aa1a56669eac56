/*
 * Carries out the Connection frame's three commands against the shared MonitorState, the
 * connection layer, the recorder and the limit hooks. ChooseAccount stores the chosen entry and
 * resets the session figures and limits for it. Connect runs the limit and permission checks and
 * then dials. Disconnect hangs up and reports a refused hang-up. Each call into another component
 * runs through ErrorReporter::guard with one of the fixed messages below, and a false result from
 * a guard whose outcome is needed ends the command early.
 */
#include "monitor/ConnectCommands.h"

#include "accounts/Formats.h"
#include "accounts/UsageTotals.h"
#include "monitor/ErrorReporter.h"
#include "monitor/MonitorHooks.h"
#include "monitor/MonitorState.h"
#include "monitor/Prompts.h"
#include "monitor/SessionRecorder.h"
#include "net/ConnectionLayer.h"

#include <QTextStream>

namespace taviro {

ConnectCommands::ConnectCommands(MonitorState& state, ConnectionLayer& connection, SessionRecorder& recorder,
                                 UsageTotals& totals, MonitorHooks& hooks, Prompts& prompts,
                                 ErrorReporter& errors)
    : m_state(state)
    , m_connection(connection)
    , m_recorder(recorder)
    , m_totals(totals)
    , m_hooks(hooks)
    , m_prompts(prompts)
    , m_errors(errors)
{}

QString ConnectCommands::noAccountMessage()
{
    return QStringLiteral("You must first select an Account before connecting.") + QStringLiteral("\n\n") +
           QStringLiteral("If there are no Accounts listed, you may not have any Windows Dial-Up Networking "
                          "connections configured (consult Windows Help).");
}

QString ConnectCommands::dialFailedMessage()
{
    return QStringLiteral("Taviro cannot establish a connection to the Internet.") + QStringLiteral("\n\n") +
           QStringLiteral(
               "You may have chosen to Work Offline earlier.  Please connect to the Internet using a "
               "different method.");
}

QString ConnectCommands::chooseErrorMessage()
{
    return QStringLiteral(
        "Taviro cannot initialise the account, please try connecting using Windows Dial-Up Networking.");
}

QString ConnectCommands::connectErrorMessage()
{
    return QStringLiteral(
        "Taviro cannot evoke your Dial-Up connection.  Please connect to the Intenet by a different method.");
}

QString ConnectCommands::disconnectErrorMessage()
{
    return QStringLiteral("Taviro cannot disconnect your Dial-Up Connection.  Please disconnect by using the "
                          "Windows Connection Dialog Box.");
}

void ConnectCommands::ChooseAccount(const QString& entryName)
{
    // An empty name or a running session leaves the current account untouched.
    if (entryName.isEmpty() || m_state.Online) {
        return;
    }
    // The raw name keeps its apostrophes for dialling and hanging up; the stripped form keys the
    // log rows and the account's settings section.
    m_state.CurrentEntryName = entryName;
    m_state.CurrentAccount = StripApostrophes(entryName);
    const QString message = chooseErrorMessage();
    // Each step has its own guard and its result is ignored, so a failing step does not stop the
    // ones after it.
    m_errors.guard(QStringLiteral("ResetSessionDisplay"), message, false,
                   [this] { m_recorder.ResetSessionDisplay(); });
    m_errors.guard(QStringLiteral("RefreshTotals"), message, false, [this] { m_totals.RefreshTotals(true); });
    m_errors.guard(QStringLiteral("CheckTimeLimits"), message, false,
                   [this] { m_hooks.limits().CheckTimeLimits(); });
    m_errors.guard(QStringLiteral("CheckDataLimits"), message, false,
                   [this] { m_hooks.limits().CheckDataLimits(); });
}

void ConnectCommands::Connect(const QString& entryName)
{
    // Without an entry there is nothing to dial, so the person is told to pick one and no check
    // runs.
    if (entryName.isEmpty()) {
        m_prompts.inform(noAccountMessage());
        return;
    }
    bool allowed = false;
    const bool checked =
        m_errors.guard(QStringLiteral("ConfirmConnectOverLimit"), connectErrorMessage(), false, [&] {
            // Both are asked even when the first refuses, as each explains its own refusal.
            const bool withinLimits = m_hooks.limits().ConfirmConnectOverLimit();
            const bool permitted = m_hooks.permissions().CheckUserPermission();
            allowed = withinLimits && permitted;
        });
    // A failed guard counts as a refusal: nothing is dialled unless both checks ran and both
    // agreed.
    if (!checked || !allowed) {
        return;
    }
    DialResult dialled;
    // If the dial itself failed inside the guard, the guard's report stands alone and the
    // dial-failed message is not shown as well.
    if (!m_errors.guard(QStringLiteral("DialAccount"), connectErrorMessage(), false,
                        [&] { dialled = m_connection.DialAccount(entryName); })) {
        return;
    }
    // A successful dial shows nothing here; the monitor's tick sees the new connection and starts
    // the session.
    if (!dialled.ok) {
        if (!dialled.message.isEmpty()) {
            // The layer's own detail goes only to stderr, while the person sees the fixed message.
            QTextStream(stderr) << QStringLiteral("Taviro: ") << dialled.message << '\n';
        }
        m_prompts.showMessage(PromptMessage(dialFailedMessage(), MessageIcon::Exclamation));
    }
}

bool ConnectCommands::Disconnect()
{
    HangUpResult result;
    if (!m_errors.guard(QStringLiteral("Disconnect"), disconnectErrorMessage(), false,
                        [&] { result = m_connection.Disconnect(); })) {
        return false;
    }
    // A hang-up the system refused would otherwise look like one that worked.
    if (!result.ok) {
        m_errors.reportFailure(QStringLiteral("Disconnect"), result.message, disconnectErrorMessage(), false);
    }
    // False also comes from a failed guard above, so the caller cannot tell the two failures
    // apart.
    return result.ok;
}

} // namespace taviro
