/*
 * Keeps the active connection's metered flag in step with the month's data warning. Every change
 * of the month plans re-runs follow(), which forgets its state when the connection handle changes.
 * It then checks whether the account's option is on and the monthly data figure has reached a
 * warning, and calls mark() only when the answer differs from what it last set.
 */
#include "session/MeteredAtWarning.h"

#include "accounts/LimitRules.h"
#include "accounts/UsageTotals.h"
#include "net/ConnectionLayer.h"
#include "storage/settings/AccountSettings.h"

namespace taviro {

MeteredAtWarning::MeteredAtWarning(const SettingsStore& settings, UsageTotals& totals,
                                   const UsageFigures& figures, ConnectionLayer& connection, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_totals(totals)
    , m_figures(figures)
    , m_connection(connection)
{
    // Renewed with every change of the totals: each second online, and at every refresh.
    connect(&totals.plans(), &MonthPlans::changed, this, &MeteredAtWarning::follow);
}

void MeteredAtWarning::follow()
{
    const ActiveConnection& active = m_connection.active();
    if (active.handle != m_handle) {
        // Another connection, or none: a mark went with the one before.
        m_handle = active.handle;
        m_marked = false;
        m_refused = false;
    }
    if (!active.isUp() || m_refused) {
        return;
    }
    const AccountSettings account(m_settings, m_totals.account());
    const bool due = account.meteredAtWarning() &&
                     LimitRules::warning(account, UsagePeriod::Monthly, UsageKind::Data,
                                         m_figures.number(UsagePeriod::Monthly, UsageKind::Data))
                         .has_value();
    // Only a change reaches the connection layer: for example, due true while already marked does
    // nothing, so each crossing sets the flag once.
    if (due != m_marked) {
        mark(due);
    }
}

void MeteredAtWarning::mark(bool metered)
{
    QString problem;
    if (m_connection.markMetered(metered, &problem)) {
        m_marked = metered;
        return;
    }
    m_refused = true;
    emit refused(problem);
}

void MeteredAtWarning::clear()
{
    // Unmarks only the connection it marked, and only while that connection is up; m_marked is
    // dropped either way, even when the unmark is refused.
    if (m_marked && m_connection.active().isUp() && m_connection.active().handle == m_handle) {
        mark(false);
    }
    m_marked = false;
}

} // namespace taviro
