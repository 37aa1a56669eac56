#include "session/UsageLimits.h"

#include "accounts/AccountMonth.h"
#include "accounts/LimitRules.h"
#include "accounts/RemainingFigures.h"
#include "accounts/SharedFigures.h"
#include "accounts/UsageTotals.h"
#include "base/Clock.h"
#include "prompts/Prompts.h"
#include "session/MonitorHooks.h"
#include "session/UsageLimitPrompt.h"
#include "storage/settings/AccountSettings.h"
#include "users/Supervision.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

namespace taviro {

namespace {

constexpr std::array<UsagePeriod, 4> Periods{UsagePeriod::Session, UsagePeriod::Daily, UsagePeriod::Monthly,
                                             UsagePeriod::Total};

QString tr(const char* text)
{
    return QCoreApplication::translate("UsageLimits", text);
}

} // namespace

UsageLimits::UsageLimits(Parts parts)
    : m_parts(std::move(parts))
{}

QString UsageLimits::overLimitQuestion(const QString& account)
{
    return tr("You have chosen to connect to '%1', however the usage limits for this account have been "
              "exceeded.  To continue you must supply the Supervisor password.")
               .arg(account) +
           QStringLiteral("\r\n\r") + tr("Would you like to continue?");
}

void UsageLimits::armWarnings()
{
    m_warningsArmed = true;
    m_hungUpThisRefresh = false;
}

void UsageLimits::checkTimeLimits()
{
    checkLimits(UsageKind::Time);
}

void UsageLimits::checkDataLimits()
{
    checkLimits(UsageKind::Data);
}

void UsageLimits::checkLimits(UsageKind kind)
{
    const QString accountName = m_parts.totals.account();
    if (accountName.isEmpty()) {
        return;
    }
    const AccountSettings account(m_parts.settings, accountName);
    for (const UsagePeriod period : Periods) {
        const double own = m_parts.figures.number(period, kind);
        const RemainingFigures::Remaining remaining =
            LimitRules::remaining(account, period, kind, usedAgainst(account, period, kind, own));
        // What this machine's own figure may reach before the limit, until the next check.
        m_checkedLimit[size_t(period)][size_t(kind)] = remaining.amount + own;
        m_parts.remaining.set(period, kind, remaining);
        if (remaining.state == RemainingFigures::State::Over && account.hangupIfUsed() &&
            !m_parts.supervision.limitsOverridden() && m_parts.online()) {
            hangUpOverLimit(account, period, kind);
        }
    }
}

double UsageLimits::usedAgainst(const AccountSettings& account, UsagePeriod period, UsageKind kind,
                                double ownFigure) const
{
    return countsAllMachines(account, period, kind)
               ? ownFigure + m_parts.shared->otherAccountNumber(period, kind)
               : ownFigure;
}

bool UsageLimits::countsAllMachines(const AccountSettings& account, UsagePeriod period, UsageKind kind) const
{
    return m_parts.shared && m_parts.shared->enabled() && account.limitCountsAllMachines(period, kind);
}

void UsageLimits::hangUpOverLimit(const AccountSettings& account, UsagePeriod period, UsageKind kind)
{
    // Once for each refresh: the connection is seen gone only at the next tick.
    if (m_hungUpThisRefresh || !m_parts.hangUp) {
        return;
    }
    m_hungUpThisRefresh = true;
    qWarning().noquote() << QStringLiteral("Taviro: ") + m_parts.totals.account() +
                                QStringLiteral(" is over its ") + LimitRules::periodName(period) +
                                (kind == UsageKind::Time ? QStringLiteral(" time")
                                                         : QStringLiteral(" data")) +
                                QStringLiteral(" limit") +
                                (countsAllMachines(account, period, kind) ? QStringLiteral(" on all machines")
                                                                          : QString()) +
                                QStringLiteral("; hanging up.");
    // The figure is over the limit: the rules word it as the dialog of an exceeded limit does.
    const std::optional<LimitWarning> exceeded = LimitRules::warning(
        account, period, kind, usedAgainst(account, period, kind, m_parts.figures.number(period, kind)));
    m_parts.hangUp(exceeded ? exceeded->message : QString());
}

void UsageLimits::followFigures()
{
    for (const UsagePeriod period : Periods) {
        for (const UsageKind kind : {UsageKind::Time, UsageKind::Data}) {
            RemainingFigures::Remaining shown = m_parts.remaining.remaining(period, kind);
            if (shown.state != RemainingFigures::State::Left) {
                continue;
            }
            // Shown beside figures of this second, not of the last check; a limit reached
            // meanwhile shows nothing left until the next check marks it passed (and hangs up).
            shown.amount = std::max(0.0, m_checkedLimit[size_t(period)][size_t(kind)] -
                                             m_parts.figures.number(period, kind));
            m_parts.remaining.set(period, kind, shown);
        }
    }
}

void UsageLimits::clearSessionRemaining()
{
    m_parts.remaining.set(UsagePeriod::Session, UsageKind::Time, {});
    m_parts.remaining.set(UsagePeriod::Session, UsageKind::Data, {});
}

bool UsageLimits::confirmConnectOverLimit()
{
    if (!m_parts.supervision.usersEnabled() || !m_parts.remaining.anyOver()) {
        return true;
    }
    const MessageAnswer answer = m_parts.prompts.showMessage(PromptMessage(
        overLimitQuestion(m_parts.totals.account()), MessageIcon::Information, MessageButtons::OkCancel));
    if (answer != MessageAnswer::Ok || !m_parts.hooks.supervisor().askSupervisorPassword()) {
        return false;
    }
    // The password lets the session being dialled go on over the limits it was asked about.
    m_parts.supervision.setLimitsOverridden(true);
    return true;
}

QString UsageLimits::periodInstance(UsagePeriod period) const
{
    const QString accountName = m_parts.totals.account();
    const QString account = accountName.toLower() + QLatin1Char('/');
    const QDate today = m_parts.clock.now().date();
    switch (period) {
    case UsagePeriod::Session:
        return account + QString::number(m_session);
    case UsagePeriod::Daily:
        return account + today.toString(Qt::ISODate);
    case UsagePeriod::Monthly:
        return account +
               AccountMonth::containing(today, AccountSettings(m_parts.settings, accountName).startOfMonth())
                   .first.toString(Qt::ISODate);
    case UsagePeriod::Total:
        break;
    }
    return account;
}

void UsageLimits::warnOfLimit(bool isTime, UsagePeriod period, double hours, double megabytes)
{
    if (!m_parts.online() || !m_warningsArmed) {
        return;
    }
    const UsageKind kind = isTime ? UsageKind::Time : UsageKind::Data;
    // Most seconds there is nothing to warn of: the period's name is worked out only when there is.
    const AccountSettings account(m_parts.settings, m_parts.totals.account());
    const std::optional<LimitWarning> warning = LimitRules::warning(
        account, period, kind, usedAgainst(account, period, kind, isTime ? hours : megabytes));
    if (!warning) {
        return;
    }
    QString& warnedIn = m_warnedIn[size_t(period)][size_t(kind)];
    const QString instance = periodInstance(period);
    if (warnedIn == instance) {
        return;
    }
    // Marked before the dialog opens: the monitor ticks under it and must not ask again.
    m_warningsArmed = false;
    const QString previous = std::exchange(warnedIn, instance);
    if (!m_parts.dialog.showUsageLimit(warning->title, warning->message, false, true)) {
        // Another limit dialog was open: this one comes at a later refresh.
        warnedIn = previous;
    }
}

} // namespace taviro
