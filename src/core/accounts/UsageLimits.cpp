/*
 * Compares the account's figures with its configured time and data limits for each period.
 * checkLimits publishes what is left to RemainingFigures and may hang up once per refresh.
 * WarnOfLimit shows at most one warning per period instance through UsageLimitPrompt. armWarnings
 * must be called at each refresh to re-enable both warnings and the hang-up.
 * ConfirmConnectOverLimit asks for the supervisor password before connecting an account that is
 * already over a limit.
 */
#include "accounts/UsageLimits.h"

#include "accounts/AccountMonth.h"
#include "accounts/AccountSettings.h"
#include "accounts/Formats.h"
#include "accounts/RemainingFigures.h"
#include "accounts/UsageLimitPrompt.h"
#include "monitor/Clock.h"
#include "monitor/MonitorHooks.h"
#include "monitor/MonitorState.h"
#include "monitor/Prompts.h"

#include <QCoreApplication>
#include <QTextStream>

namespace taviro {

namespace {

// The order in which checkLimits visits periods, and so the first period that can cause a hang-up
// in a refresh.
constexpr std::array<UsagePeriod, 4> Periods{UsagePeriod::Session, UsagePeriod::Daily, UsagePeriod::Monthly,
                                             UsagePeriod::Total};

// All texts are translated in the "UsageLimits" context.
QString tr(const char* text)
{
    return QCoreApplication::translate("UsageLimits", text);
}

} // namespace

UsageLimits::UsageLimits(const MonitorState& state, const Clock& clock, const SettingsStore& settings,
                         const UsageFigures& figures, RemainingFigures& remaining, UsageLimitPrompt& dialog,
                         MonitorHooks& hooks, Prompts& prompts, std::function<void()> hangUp)
    : m_state(state)
    , m_clock(clock)
    , m_settings(settings)
    , m_figures(figures)
    , m_remaining(remaining)
    , m_dialog(dialog)
    , m_hooks(hooks)
    , m_prompts(prompts)
    , m_hangUp(std::move(hangUp))
{}

QString UsageLimits::periodName(UsagePeriod period)
{
    switch (period) {
    case UsagePeriod::Session:
        return tr("Session");
    case UsagePeriod::Daily:
        return tr("Daily");
    case UsagePeriod::Monthly:
        return tr("Monthly");
    case UsagePeriod::Total:
        break;
    }
    return tr("Total");
}

QString UsageLimits::overLimitQuestion(const QString& account)
{
    return tr("You have chosen to connect to '%1', however the usage limits for this account have been "
              "exceeded.  To continue you must supply the Supervisor password.")
               .arg(account) +
           QStringLiteral("\r\n\r") + tr("Would you like to continue?");
}

// Until this is called again, WarnOfLimit stays silent after its first dialog, and hangUpOverLimit
// stays silent after its first hang-up.
void UsageLimits::armWarnings()
{
    m_warningsArmed = true;
    m_hungUpThisRefresh = false;
}

void UsageLimits::CheckTimeLimits()
{
    checkLimits(UsageKind::Time);
}

void UsageLimits::CheckDataLimits()
{
    checkLimits(UsageKind::Data);
}

// Does nothing without a current account. Otherwise, for every period, it sets RemainingFigures to
// either a value or the default empty entry when no limit is set, so a removed limit clears its
// old entry.
void UsageLimits::checkLimits(UsageKind kind)
{
    if (m_state.CurrentAccount.isEmpty()) {
        return;
    }
    const AccountSettings account(m_settings, m_state.CurrentAccount);
    for (const UsagePeriod period : Periods) {
        RemainingFigures::Remaining remaining;
        const double used = m_figures.number(period, kind);
        if (kind == UsageKind::Time) {
            // Time limits are in minutes and usage in hours. For example, a 90 min limit with 1.25
            // h used leaves 0.25 h (Left), and with 2 h used it leaves -0.5 h (Over).
            const double limitMinutes = account.timeLimitMinutes(period);
            if (limitMinutes != 0) {
                const double left = limitMinutes / 60 - used;
                remaining = {left >= 0 ? RemainingFigures::State::Left : RemainingFigures::State::Over, left};
            }
        } else {
            const double limit = account.dataLimit(period);
            // A data limit that rounds to 0.00 MB counts as no limit.
            if (RoundHalfEven(limit, 2) != 0) {
                const double left = limit - used;
                // The remainder is rounded before the sign test. With a 500 MB limit and 500.004
                // MB used, -0.004 rounds to zero and stays Left.
                remaining = {RoundHalfEven(left, 2) < 0 ? RemainingFigures::State::Over
                                                        : RemainingFigures::State::Left,
                             left};
            }
        }
        m_remaining.set(period, kind, remaining);
        // Only an Over period of an account set to hang up, while online, leads to a hang-up.
        if (remaining.state == RemainingFigures::State::Over && account.hangupIfUsed() && m_state.Online) {
            hangUpOverLimit(period, kind);
        }
    }
}

// Logs the reason to stderr and calls the hang-up callback at most once until armWarnings.
void UsageLimits::hangUpOverLimit(UsagePeriod period, UsageKind kind)
{
    // Once for each refresh: the connection is seen gone only at the next tick.
    if (m_hungUpThisRefresh || !m_hangUp) {
        return;
    }
    m_hungUpThisRefresh = true;
    QTextStream(stderr) << QStringLiteral("Taviro: ") << m_state.CurrentAccount
                        << QStringLiteral(" is over its ") << periodName(period)
                        << (kind == UsageKind::Time ? QStringLiteral(" time") : QStringLiteral(" data"))
                        << QStringLiteral(" limit; hanging up.\n");
    m_hangUp();
}

void UsageLimits::clearSessionRemaining()
{
    m_remaining.set(UsagePeriod::Session, UsageKind::Time, {});
    m_remaining.set(UsagePeriod::Session, UsageKind::Data, {});
}

bool UsageLimits::ConfirmConnectOverLimit()
{
    // Connecting is allowed without asking when users are disabled or no period is Over.
    if (!m_state.UsersEnabled || !m_remaining.anyOver()) {
        return true;
    }
    const QString account = m_state.CurrentAccount;
    const MessageAnswer answer = m_prompts.showMessage(
        PromptMessage(overLimitQuestion(account), MessageIcon::Information, MessageButtons::OkCancel));
    if (answer != MessageAnswer::Ok) {
        return false;
    }
    // After OK, the supervisor password decides the answer.
    return m_hooks.supervisor().AskSupervisorPassword();
}

// Builds a key for the occurrence of a period: the lowercased account, "/", then the session
// counter, the day's ISO date, or the first day of the account's month. For Total it is the
// account prefix alone. A change of key means the period has rolled over.
QString UsageLimits::periodInstance(UsagePeriod period) const
{
    const QString account = m_state.CurrentAccount.toLower() + QLatin1Char('/');
    const QDate today = m_clock.now().date();
    switch (period) {
    case UsagePeriod::Session:
        return account + QString::number(m_session);
    case UsagePeriod::Daily:
        return account + today.toString(Qt::ISODate);
    case UsagePeriod::Monthly:
        // The month starts on the account's configured start day, so its first day may fall in the
        // previous calendar month.
        return account + AccountMonth::containing(
                             today, AccountSettings(m_settings, m_state.CurrentAccount).startOfMonth())
                             .first.toString(Qt::ISODate);
    case UsagePeriod::Total:
        break;
    }
    return account;
}

// Warns at most once per period, kind and instance of that period. It returns when offline, when
// not armed, when no limit is set, or when usage is not yet within the margin.
void UsageLimits::WarnOfLimit(bool isTime, UsagePeriod period, double hours, double megabytes)
{
    if (!m_state.Online || !m_warningsArmed) {
        return;
    }
    const AccountSettings account(m_settings, m_state.CurrentAccount);
    const UsageKind kind = isTime ? UsageKind::Time : UsageKind::Data;
    // Holds the instance last warned about for this period and kind. It is a reference, so the
    // assignment below updates the stored value.
    QString& warnedIn = m_warnedIn[size_t(period)][size_t(kind)];
    const QString instance = periodInstance(period);
    if (warnedIn == instance) {
        return;
    }
    // The same warnMeTime margin is applied to minutes for time and to megabytes for data.
    const double margin = account.warnMeTime();
    const QString marginText = NumberText(RoundHalfEven(margin, 1));
    const QString name = periodName(period);
    QString title;
    QString message;
    if (isTime) {
        const double limit = account.timeLimitMinutes(period);
        const double used = hours * 60;
        if (limit == 0) {
            return;
        }
        // For example, with a 60 min limit and a 10 min margin, 61 min used is Exceeded, 52 min is
        // a Warning (60 - 10 <= 52), and 45 min shows nothing.
        if (used >= limit) {
            title = tr("Time Limit Exceeded");
            message = tr("You have exceeded your %1 Time Limit!").arg(name);
        } else if (limit - margin <= used) {
            title = tr("Time Limit Warning");
            message = tr("You have less than %1 minutes online until you reach your %2 Time Limit!")
                          .arg(marginText, name);
        } else {
            return;
        }
    } else {
        const double limit = account.dataLimit(period);
        if (RoundHalfEven(limit, 2) == 0) {
            return;
        }
        if (megabytes >= limit) {
            title = tr("Data Limit Exceeded");
            message = tr("You have exceeded your %1 Data Limit!").arg(name);
        } else if (limit - margin <= megabytes) {
            title = tr("Data Limit Warning");
            message = tr("You have less than %1 MB available to download until you reach your %2 Data Limit!")
                          .arg(marginText, name);
        } else {
            return;
        }
    }
    // Marked before the dialog opens: the monitor ticks under it and must not ask again.
    m_warningsArmed = false;
    // Records this instance and keeps the previous one, so a refused dialog can restore it.
    const QString previous = std::exchange(warnedIn, instance);
    if (!m_dialog.ShowUsageLimit(title, message, false, true)) {
        // Another limit dialog was open: this one comes at a later refresh.
        warnedIn = previous;
    }
}

} // namespace taviro
