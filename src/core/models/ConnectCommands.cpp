/*
 * Carries out the connection frame's commands by calling the totals, recorder, refresh, limit and
 * permission hooks and the connection layer. Each call goes through the error reporter under its
 * own name and with a message. chooseAccount remembers the entry and reloads its figures,
 * connectTo runs the limit and permission checks before dialling, and disconnectActive hands over
 * to the shared hang-up routine. The static builders give the texts shown when these steps fail.
 */
#include "models/ConnectCommands.h"

#include "session/HangUp.h"

#include <QCoreApplication>

#include "accounts/UsageTotals.h"
#include "base/NameTexts.h"
#include "net/ConnectionLayer.h"
#include "prompts/ErrorReporter.h"
#include "prompts/Prompts.h"
#include "session/Monitor.h"
#include "session/MonitorHooks.h"
#include "session/SessionRecorder.h"
#include "session/TotalsRefresh.h"

#include <QTextStream>

namespace taviro {

ConnectCommands::ConnectCommands(const Monitor& monitor, ConnectionLayer& connection,
                                 SessionRecorder& recorder, UsageTotals& totals, TotalsRefresh& refresh,
                                 MonitorHooks& hooks, Prompts& prompts, ErrorReporter& errors)
    : m_monitor(monitor)
    , m_connection(connection)
    , m_recorder(recorder)
    , m_totals(totals)
    , m_refresh(refresh)
    , m_hooks(hooks)
    , m_prompts(prompts)
    , m_errors(errors)
{}

QString ConnectCommands::noAccountMessage()
{
    return QCoreApplication::translate("ConnectCommands",
                                       "You must first select an Account before connecting.") +
           QStringLiteral("\n\n") +
           QCoreApplication::translate(
               "ConnectCommands", "If there are no Accounts listed, you may not have any network connections "
                                  "configured (see your system's network settings).");
}

QString ConnectCommands::dialFailedMessage(const QString& reason)
{
    QString message = QCoreApplication::translate("ConnectCommands",
                                                  "Taviro cannot establish a connection to the Internet.") +
                      QStringLiteral("\n\n");
    // The system's reason becomes a paragraph of its own only when it is not empty. Without one,
    // the message has two paragraphs.
    if (!reason.isEmpty()) {
        message += QCoreApplication::translate("ConnectCommands", "The system says: %1").arg(reason) +
                   QStringLiteral("\n\n");
    }
    return message + QCoreApplication::translate("ConnectCommands",
                                                 "Please connect to the Internet using a different method.");
}

QString ConnectCommands::chooseErrorMessage()
{
    return QCoreApplication::translate(
        "ConnectCommands",
        "Taviro cannot initialise the account, please try connecting using your system's network settings.");
}

QString ConnectCommands::connectErrorMessage()
{
    return QCoreApplication::translate(
        "ConnectCommands",
        "Taviro cannot evoke your connection.  Please connect to the Internet by a different method.");
}

QString ConnectCommands::disconnectErrorMessage()
{
    return taviro::disconnectErrorMessage();
}

void ConnectCommands::chooseAccount(const QString& entryName)
{
    // An empty entry, or a session that is running, leaves the chosen entry and the totals as they
    // were.
    if (entryName.isEmpty() || m_monitor.isOnline()) {
        return;
    }
    m_chosenEntry = entryName;
    // The totals take the name with its apostrophes stripped, while m_chosenEntry keeps the name
    // as the system gives it.
    m_totals.setAccount(stripApostrophes(entryName));
    const QString message = chooseErrorMessage();
    // Each step goes through its own guard call, named for it, and all four share one message.
    m_errors.guard(QStringLiteral("ResetSessionDisplay"), message, false,
                   [this] { m_recorder.resetSessionDisplay(); });
    m_errors.guard(QStringLiteral("RefreshTotals"), message, false,
                   [this] { m_refresh.refreshTotals(true); });
    m_errors.guard(QStringLiteral("CheckTimeLimits"), message, false,
                   [this] { m_hooks.limits().checkTimeLimits(); });
    m_errors.guard(QStringLiteral("CheckDataLimits"), message, false,
                   [this] { m_hooks.limits().checkDataLimits(); });
}

void ConnectCommands::connectTo(const QString& entryName)
{
    // With no entry, the person is told to choose one, and nothing is checked or dialled.
    if (entryName.isEmpty()) {
        m_prompts.inform(noAccountMessage());
        return;
    }
    bool allowed = false;
    const bool checked =
        m_errors.guard(QStringLiteral("ConfirmConnectOverLimit"), connectErrorMessage(), false, [&] {
            // Both are asked even when the first refuses, as each explains its own refusal.
            const bool withinLimits = m_hooks.limits().confirmConnectOverLimit();
            const bool permitted = m_hooks.permissions().checkUserPermission();
            allowed = withinLimits && permitted;
        });
    // Stops both when the guard reports that the checks themselves failed and when either check
    // refused.
    if (!checked || !allowed) {
        return;
    }
    DialResult dialled;
    // A failing dial call is handled by the guard. A dial that ran but did not connect comes back
    // in dialled and is shown below with the system's reason.
    if (!m_errors.guard(QStringLiteral("DialAccount"), connectErrorMessage(), false,
                        [&] { dialled = m_connection.dialAccount(entryName); })) {
        return;
    }
    if (!dialled.ok) {
        m_prompts.showMessage(PromptMessage(dialFailedMessage(dialled.message), MessageIcon::Exclamation));
    }
}

bool ConnectCommands::disconnectActive()
{
    // The entry to hang up is found from the connection and the recorder, not from the chosen
    // entry.
    return hangUpReportingFailure(m_connection, m_errors, sessionEntryName(m_connection, m_recorder));
}

} // namespace taviro
