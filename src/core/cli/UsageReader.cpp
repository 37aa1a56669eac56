/*
 * Reads figures for the command line from a profile folder, with its settings and usage log opened
 * read-only. While a recorder holds the lock file, the session mirror supplies the running
 * session's figures as of this second, and each period adds whatever of them the log does not hold
 * yet before limits are judged. Costs and plans are worked out by building the window's
 * UsageTotals and AccountCost over the same settings and log. status combines the recorder's
 * state, the mirrored session, the account's figures, its plans and the shared figures.
 */
#include "cli/UsageReader.h"

#include "base/SaturatedWhole.h"

#include "accounts/AccountCost.h"
#include "accounts/AccountMonth.h"
#include "accounts/BillingPeriod.h"
#include "accounts/CostFigures.h"
#include "accounts/LimitRules.h"
#include "accounts/SharedFiguresRecord.h"
#include "accounts/UsageFigures.h"
#include "accounts/UsageTotals.h"
#include "app/InstanceHolder.h"
#include "base/Clock.h"
#include "cli/MachineValues.h"
#include "session/SessionMirror.h"
#include "storage/settings/AccountSettings.h"
#include "storage/settings/MirrorSettings.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/settings/SharedLogSettings.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogKeyCache.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace taviro {

namespace {

// The account's month that holds today, to the day before the next one begins: the month the
// figure covers, which AccountMonth ends early at the end of the calendar month once the start
// day has come (no later row exists to tell the difference, but the days shown must be right).
AccountMonth wholeAccountMonth(const QDate& today, int startOfMonth)
{
    // Searches from the day after AccountMonth's last day up to two months after its first. The
    // first day whose containing month starts elsewhere is the next month's start, and the month
    // ends the day before it. If no such day is found, AccountMonth's own last day stays.
    AccountMonth month = AccountMonth::containing(today, startOfMonth);
    for (QDate day = month.last.addDays(1); day <= month.first.addMonths(2); day = day.addDays(1)) {
        const QDate nextFirst = AccountMonth::containing(day, startOfMonth).first;
        if (nextFirst != month.first) {
            month.last = nextFirst.addDays(-1);
            break;
        }
    }
    return month;
}

} // namespace

UsageReader::UsageReader(const QString& profileFolder, const Clock& clock)
    : m_clock(clock)
    , m_profileFolder(profileFolder)
    , m_lockPath(QDir(profileFolder).filePath(QStringLiteral("taviro.lock")))
    , m_settings(QDir(profileFolder).filePath(QStringLiteral("settings.db")), SettingsStore::Access::ReadOnly)
{
    // An error opening the log leaves the constructor as a thrown UsageLogError.
    openLog(m_log, m_settings, profileFolder);
}

void UsageReader::reopenLog()
{
    // An open log is kept, so calling this again does nothing.
    if (m_log.isOpen()) {
        return;
    }
    openLog(m_log, m_settings, m_profileFolder);
}

void UsageReader::openLog(UsageLog& log, SettingsStore& settings, const QString& profileFolder)
{
    const OptionsSettings options(settings);
    const QString path = UsageLog::chooseDatabasePath(options.databasePath(), profileFolder);
    // The key a recorder keeps spares the derivation from the password, which costs more than
    // everything else a call does.
    if (const QString kept = UsageLogKeyCache(profileFolder).rawKey(path); !kept.isEmpty()) {
        try {
            log.openReadOnly(path, kept);
            return;
        } catch (const UsageLogError&) {
        }
    }
    log.openReadOnly(path, options.databasePassword());
}

QList<AccountUse> UsageReader::accountUses() const
{
    return m_log.accountUses();
}

QStringList UsageReader::accountNames() const
{
    QStringList names;
    for (const AccountUse& use : m_log.accountUses()) {
        names.append(use.name);
    }
    const MirrorSettings mirror(m_settings);
    // The mirror's account is added only when the mirror is marked, the name is not empty and the
    // log lacks it in any letter case, as with a running session before its first row.
    if (mirror.isMarked() && !mirror.account().isEmpty() &&
        !names.contains(mirror.account(), Qt::CaseInsensitive)) {
        names.append(mirror.account());
    }
    return names;
}

std::optional<QString> UsageReader::findAccount(const QString& name) const
{
    for (const QString& known : accountNames()) {
        // The case-folded comparison is a second test beside the case-insensitive one. The answer
        // is the spelling as stored, with log accounts searched before the mirror's.
        if (known.compare(name, Qt::CaseInsensitive) == 0 || known.toCaseFolded() == name.toCaseFolded()) {
            return known;
        }
    }
    return std::nullopt;
}

QString UsageReader::currentAccount() const
{
    const MirrorSettings mirror(m_settings);
    // The mirror counts only while a recorder holds the lock; a mirror left behind is ignored and
    // the log's last used account answers instead.
    if (mirror.isMarked() && isRecording()) {
        return mirror.account();
    }
    return m_log.lastUsedAccount();
}

QList<ListedAccount> UsageReader::listedAccounts() const
{
    QList<ListedAccount> listed;
    for (const AccountUse& use : m_log.accountUses()) {
        listed.append({use, costsOf(use.name)});
    }
    return listed;
}

PeriodFigures UsageReader::periodOf(const QString& account, UsagePeriod period, const QDate& from,
                                    const QDate& to) const
{
    // The log's sums plus the running session's part not yet written, both in hours and megabytes.
    const UsageSums sums = m_log.sumsForAccount(account, from, to);
    const auto [hours, megabytes] = unstoredFigures(account, from, to);
    PeriodFigures figures;
    figures.period = period;
    figures.from = from;
    figures.to = to;
    judgeLimits(account, figures, sums.hours + hours, sums.megabytes + megabytes);
    return figures;
}

void UsageReader::judgeLimits(const QString& account, PeriodFigures& figures, double hours,
                              double megabytes) const
{
    const AccountSettings settings(m_settings, account);
    // Stored as whole seconds and bytes. The limit fields are reset first and set only when
    // LimitRules reports a limit, so a period without one shows no limit value.
    figures.seconds = secondsOf(hours);
    figures.bytes = bytesOf(megabytes);
    figures.remainingTime = LimitRules::remaining(settings, figures.period, UsageKind::Time, hours);
    figures.remainingData = LimitRules::remaining(settings, figures.period, UsageKind::Data, megabytes);
    figures.limitSeconds.reset();
    figures.limitBytes.reset();
    if (figures.remainingTime.state != RemainingFigures::State::NoLimit) {
        // The minutes become seconds before saturatedWhole makes them whole.
        figures.limitSeconds = saturatedWhole(settings.timeLimitMinutes(figures.period) * 60);
    }
    if (figures.remainingData.state != RemainingFigures::State::NoLimit) {
        figures.limitBytes = bytesOf(settings.dataLimit(figures.period));
    }
}

std::optional<SessionKey> UsageReader::fillTotals(UsageTotals& totals, const QString& account) const
{
    totals.setAccount(account);
    // The running session as it stands this second (its row holds it only once a minute).
    const std::optional<SessionRow> running = runningRow();
    std::optional<SessionKey> runningKey;
    // The running segment counts only when its account matches, ignoring letter case.
    if (running && running->ISPName.compare(account, Qt::CaseInsensitive) == 0) {
        totals.setRunningSegment(*running);
        runningKey = running->key();
    }
    // Runs after the running segment is set, so the totals include it.
    totals.refreshTotals();
    return runningKey;
}

AccountCosts UsageReader::costsOf(const QString& account) const
{
    // The window's own pieces, for this account: its totals feed the cost as they do there.
    UsageFigures figures;
    // All pieces are local. AccountCost writes its figures into amounts, and the lambda gives it
    // the running row's key.
    UsageTotals totals(m_clock, m_settings, m_log, figures);
    const std::optional<SessionKey> runningKey = fillTotals(totals, account);
    CostFigures amounts;
    AccountCost cost(m_clock, m_settings, m_log, totals, figures, amounts,
                     [runningKey] { return runningKey; });
    // amounts is read only after this call.
    cost.showAccountCost(true);

    AccountCosts costs;
    // An amount that is absent counts as 0.
    costs.account = amounts.amount(CostFigures::Cost::Account).value_or(0);
    costs.phone = amounts.amount(CostFigures::Cost::Phone).value_or(0);
    const AccountSettings settings(m_settings, account);
    // When the billing period covers every session, from and to stay invalid; the table shows that
    // as "all sessions".
    if (!BillingPeriod::coversEverySession(settings.period())) {
        const BillingPeriod period =
            BillingPeriod::of(settings.period(), settings.startOfMonth(), m_clock.now().date());
        costs.from = period.first;
        costs.to = period.last;
    }
    return costs;
}

AccountFigures UsageReader::figuresOf(const QString& account) const
{
    const QDate today = m_clock.now().date();
    AccountFigures figures;
    figures.account = account;
    figures.startOfMonth = AccountSettings(m_settings, account).startOfMonth();
    const AccountMonth month = wholeAccountMonth(today, figures.startOfMonth);
    figures.today = periodOf(account, UsagePeriod::Daily, today, today);
    figures.month = periodOf(account, UsagePeriod::Monthly, month.first, month.last);
    // Invalid dates leave both ends of the total open.
    figures.total = periodOf(account, UsagePeriod::Total, QDate(), QDate());
    figures.costs = costsOf(account);
    return figures;
}

AccountFigures UsageReader::figuresOf(const QString& account, const PeriodSums& sums) const
{
    const QDate today = m_clock.now().date();
    AccountFigures figures;
    figures.account = account;
    figures.startOfMonth = AccountSettings(m_settings, account).startOfMonth();
    const AccountMonth month = wholeAccountMonth(today, figures.startOfMonth);
    const auto period = [&](UsagePeriod kind, const QDate& from, const QDate& to) {
        const auto [seconds, bytes] = sums(from, to);
        PeriodFigures shown;
        shown.period = kind;
        shown.from = from;
        shown.to = to;
        // sums gives seconds and bytes. They are turned into hours and megabytes for judgeLimits,
        // which turns them back: 5400 seconds is 1.5 hours. This overload sets no costs.
        judgeLimits(account, shown, double(seconds) / 3600, double(bytes) / 1048576);
        return shown;
    };
    figures.today = period(UsagePeriod::Daily, today, today);
    figures.month = period(UsagePeriod::Monthly, month.first, month.last);
    figures.total = period(UsagePeriod::Total, QDate(), QDate());
    return figures;
}

QString UsageReader::sharedLogConnectionString() const
{
    return SharedLogSettings(m_settings).connectionString();
}

AccountFigures UsageReader::nothingUsed() const
{
    // An empty log answers in the same shape: no account, nothing used in this day and month.
    const QDate today = m_clock.now().date();
    // Start day 1, since there is no account whose setting could be read.
    const AccountMonth month = wholeAccountMonth(today, 1);
    AccountFigures figures;
    figures.today.period = UsagePeriod::Daily;
    figures.today.from = figures.today.to = today;
    figures.month.period = UsagePeriod::Monthly;
    figures.month.from = month.first;
    figures.month.to = month.last;
    figures.total.period = UsagePeriod::Total;
    return figures;
}

bool UsageReader::isRecording() const
{
    // Recording means a holder of the lock file was found.
    return runningInstanceHolder(m_lockPath).has_value();
}

StatusFigures UsageReader::status(const QString& account) const
{
    StatusFigures status;
    status.recording = isRecording();
    const MirrorSettings mirror(m_settings);
    // A mirror left by a recorder that is gone is an interrupted session, entered at its next start.
    if (status.recording && mirror.isMarked()) {
        const std::optional<QDate> date = mirror.date();
        const std::optional<QTime> logOn = mirror.timeLogOn();
        if (date && logOn) {
            status.online = true;
            status.user = mirror.user();
            status.sessionStart = QDateTime(*date, *logOn);
            status.sessionAccount = mirror.account();
            PeriodFigures session;
            session.period = UsagePeriod::Session;
            session.from = session.to = *date;
            judgeLimits(mirror.account(), session, mirror.hours(), mirror.megabytes());
            status.session = session;
        }
    }
    // The account shown is, in order: the one asked for, else the mirror's account while online,
    // else currentAccount().
    const QString shown = !account.isEmpty() ? account : status.online ? mirror.account() : currentAccount();
    status.figures = shown.isEmpty() ? nothingUsed() : figuresOf(shown);
    // Plans come from a separate UsageTotals that includes the running session. With no account
    // they are not set.
    if (!shown.isEmpty()) {
        UsageFigures figures;
        UsageTotals totals(m_clock, m_settings, m_log, figures);
        fillTotals(totals, shown);
        status.timePlan = totals.plans().plan(UsageKind::Time);
        status.dataPlan = totals.plans().plan(UsageKind::Data);
    }
    status.sharing = !sharedLogConnectionString().isEmpty();
    // Shared figures are read only when a shared log connection string is set.
    if (status.sharing) {
        status.shared = SharedFiguresRecord(m_profileFolder).read(m_clock.now());
    }
    return status;
}

QList<SessionRow> UsageReader::rows(const LogFilter& filter) const
{
    QList<SessionRow> rows;
    forEachRow(filter, [&rows](const SessionRow& row) { rows.append(row); });
    return rows;
}

void UsageReader::forEachRow(const LogFilter& filter,
                             const std::function<void(const SessionRow&)>& visit) const
{
    const std::optional<SessionRow> running = runningRow();
    m_log.forEachRow(filter, [&](const SessionRow& stored) {
        // Rows pass through unchanged except the one whose key matches the running row.
        if (!running || stored.key() != running->key()) {
            visit(stored);
            return;
        }
        // The running row as of this second, its end its last second.
        SessionRow row = stored;
        // Time and data take the larger of the stored and mirrored figures, so the row never falls
        // behind the mirror between the log's once-a-minute writes. runningRow guarantees both
        // mirrored figures are set.
        row.TotalSessionTime = std::max(row.TotalSessionTime.value_or(0), *running->TotalSessionTime);
        row.TotalSessionData = std::max(row.TotalSessionData.value_or(0), *running->TotalSessionData);
        if (running->TimeLogOff) {
            row.TimeLogOff = running->TimeLogOff;
        }
        visit(row);
    });
}

bool UsageReader::knowsUser(const QString& user) const
{
    if (m_log.hasUser(user)) {
        return true;
    }
    // The running session's user counts even before the session has a stored row.
    const std::optional<SessionRow> running = runningRow();
    return running && running->User.compare(user, Qt::CaseInsensitive) == 0;
}

std::optional<SessionRow> UsageReader::runningRow() const
{
    // Without a recorder there is no running row, even if a mirror was left behind.
    if (!isRecording()) {
        return std::nullopt;
    }
    try {
        std::optional<SessionRow> row = SessionMirror(m_settings).interruptedSession();
        if (row) {
            // Missing figures become 0, so callers can dereference both.
            row->TotalSessionTime = row->TotalSessionTime.value_or(0);
            row->TotalSessionData = row->TotalSessionData.value_or(0);
        }
        return row;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::pair<double, double> UsageReader::unstoredFigures(const QString& account, const QDate& from,
                                                       const QDate& to) const
{
    const std::optional<SessionRow> running = runningRow();
    // Zero when there is no running row, it belongs to another account, or its date lies outside a
    // valid bound of [from, to].
    if (!running || running->ISPName.compare(account, Qt::CaseInsensitive) != 0 ||
        (from.isValid() && running->Date < from) || (to.isValid() && running->Date > to)) {
        return {0, 0};
    }
    const std::optional<SessionRow> stored = m_log.row(running->key());
    // The mirror's figures minus the stored row's, or the whole figures when there is no row yet.
    // For a mirror at 1.25 hours and a stored 1.0, 0.25 is added. Each part is clamped at zero, so
    // a stored row ahead of the mirror never lowers the sum.
    const double hours = *running->TotalSessionTime - (stored ? stored->TotalSessionTime.value_or(0) : 0);
    const double megabytes = *running->TotalSessionData - (stored ? stored->TotalSessionData.value_or(0) : 0);
    return {std::max(0.0, hours), std::max(0.0, megabytes)};
}

} // namespace taviro
