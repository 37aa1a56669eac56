#pragma once

#include "accounts/SharedUsage.h"
#include "base/UsagePeriod.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

namespace taviro {

class Clock;
class SettingsStore;
class UsageFigures;
class UsageLog;
class UsageTotals;

// The account's and the user's figures on every machine of the shared log: this machine's own
// (from its log, current to the second) plus the other machines' as last read from the server.
// While the server cannot be reached the last reading stands, marked stale with its age.
class SharedFigures : public QObject
{
    Q_OBJECT

public:
    SharedFigures(const Clock& clock, const SettingsStore& settings, const UsageLog& log,
                  const UsageTotals& totals, const UsageFigures& figures, QObject* parent = nullptr);

    // Off until a shared log is set up; nothing is read nor shown then.
    bool enabled() const { return m_enabled; }
    void setEnabled(const QString& machine);
    // The user whose figures are read (the one logged in; empty for none).
    void setUser(const QString& user) { m_user = user; }
    QString user() const { return m_user; }
    QString account() const;

    // What to ask the server now: the account in use and the user, for today's periods.
    SharedUsageQuery query() const;
    // From the reader: the server's answer, or why there is none.
    void accept(const SharedUsageReading& reading);
    void fail(const QString& problem);

    // A reading of the account in use has come (now or before an outage).
    bool known() const;
    // The last attempt failed: the figures are the last known ones.
    bool stale() const { return !m_problem.isEmpty() || !m_reading; }
    QString problem() const { return m_problem; }
    QDateTime readAt() const { return m_readAt; }
    // Whole seconds since the last reading; nothing before the first.
    std::optional<qint64> ageSeconds() const;

    // Hours or megabytes on every machine: this machine's figure plus the others' last known.
    double accountNumber(UsagePeriod period, UsageKind kind) const;
    double userNumber(UsagePeriod period, UsageKind kind) const;
    // The other machines' part alone (0 where nothing is known).
    double otherAccountNumber(UsagePeriod period, UsageKind kind) const;
    double otherUserNumber(UsagePeriod period, UsageKind kind) const;

signals:
    // A reading came or failed.
    void changed();

private:
    void sumLocalUser();

    const Clock& m_clock;
    const SettingsStore& m_settings;
    const UsageLog& m_log;
    const UsageTotals& m_totals;
    const UsageFigures& m_figures;
    bool m_enabled = false;
    QString m_machine;
    QString m_user;
    std::optional<SharedUsageReading> m_reading;
    QDateTime m_readAt;
    QString m_problem;
    // This machine's stored figures of the reading's user by period, the running segment's row
    // left out (its figures come from the session's, current to the second).
    std::array<UsageSums, 4> m_localUser{};
};

} // namespace taviro
