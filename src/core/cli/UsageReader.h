#pragma once

#include "cli/AccountFigures.h"
#include "cli/ListedAccount.h"
#include "cli/StatusFigures.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLog.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace taviro {

class Clock;
class UsageTotals;

// The program's figures read from a profile folder beside a recorder that may be writing it: the
// settings and the usage log are opened read-only, nothing is ever written, and each read is one
// short statement, so the recorder's once-a-second write never waits for long.
class UsageReader
{
public:
    // Throws UsageLogError when the log cannot be opened (none yet, a wrong key, damage).
    UsageReader(const QString& profileFolder, const Clock& clock);

    // The accounts of the log, and the running session's when it has no row yet.
    QStringList accountNames() const;
    QList<AccountUse> accountUses() const;
    // The log's accounts with their costs.
    QList<ListedAccount> listedAccounts() const;
    // The account's name as known, whatever its letter case; nothing for an unknown account.
    std::optional<QString> findAccount(const QString& name) const;
    // The running session's account, else the one used last; empty for an empty log.
    QString currentAccount() const;

    AccountFigures figuresOf(const QString& account) const;
    // The same periods and this machine's limits for them, with the figures that sums gives
    // (in seconds and bytes) for each period's [from, to]; no costs.
    using PeriodSums = std::function<std::pair<qint64, qint64>(const QDate& from, const QDate& to)>;
    AccountFigures figuresOf(const QString& account, const PeriodSums& sums) const;
    // The setting "SharedLog": the shared log's connection string, empty for none.
    QString sharedLogConnectionString() const;
    // The account's costs in its billing period, worked out by the same code as the window's,
    // over the rows stored now (the running session's row as of its last write).
    AccountCosts costsOf(const QString& account) const;
    // The recorder's state and the figures of account, or of currentAccount() when it is empty.
    StatusFigures status(const QString& account = {}) const;
    QList<SessionRow> rows(const LogFilter& filter) const;
    // The same rows one by one as they are read, the running row with its figures of this second.
    void forEachRow(const LogFilter& filter, const std::function<void(const SessionRow&)>& visit) const;
    // True when the log (or the running session) has a row of the user, in any letter case.
    bool knowsUser(const QString& user) const;

    // Opens `log` read-only: the file and key the settings choose. Throws UsageLogError.
    static void openLog(UsageLog& log, SettingsStore& settings, const QString& profileFolder);

    // For a reader that lives long beside the recorder: settings already read are kept and the
    // file is asked at most every `milliseconds` whether the recorder changed them.
    void keepSettingsRead(qint64 milliseconds) { m_settings.keepReadValues(milliseconds); }

    // For a reader living in the recorder, which must hold no connection to the log between its
    // refreshes: the settings and their kept values stay. Reads need the log open.
    void closeLog() { m_log.close(); }
    // Throws UsageLogError as the constructor does.
    void reopenLog();
    QString logPath() const { return m_log.path(); }
    const UsageLog& log() const { return m_log; }

private:
    // The window's totals of account, with the running session as it stands this second; the
    // running row's key when it is the account's.
    std::optional<SessionKey> fillTotals(UsageTotals& totals, const QString& account) const;
    PeriodFigures periodOf(const QString& account, UsagePeriod period, const QDate& from,
                           const QDate& to) const;
    // The period's limits and what remains of them for the given use.
    void judgeLimits(const QString& account, PeriodFigures& figures, double hours, double megabytes) const;
    AccountFigures nothingUsed() const;
    bool isRecording() const;
    // The running session's row with its figures of this second, from the mirror: the log has
    // them only once a minute. Nothing when no recorder runs a session.
    std::optional<SessionRow> runningRow() const;
    // The running row's figures beyond what the log holds of them, when it counts for account in
    // [from, to] (an invalid end is open).
    std::pair<double, double> unstoredFigures(const QString& account, const QDate& from,
                                              const QDate& to) const;

    const Clock& m_clock;
    QString m_profileFolder;
    QString m_lockPath;
    mutable SettingsStore m_settings;
    UsageLog m_log;
};

} // namespace taviro
