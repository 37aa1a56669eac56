#pragma once

#include "accounts/BillingPeriod.h"
#include "accounts/ChargedSeconds.h"
#include "storage/usagelog/UsageLogChange.h"

#include <QString>

#include <optional>

namespace taviro {

class UsageLog;

// The chargeable time and the calls of an account's billing period. The closed sessions are read
// once when the period (or a window) changes and then kept current from the log's own reports of
// what it wrote; each request adds only the running session, so its cost does not grow with the
// log.
class PeriodCharges
{
public:
    // What the charges are worked out for; another scope reads the period afresh.
    struct Scope
    {
        QString account;
        BillingPeriod period;
        PeakWindows accountWindows; // of the "Peak (By Time)" method
        PeakWindows phoneWindows;   // of the account's phone tariff

        friend bool operator==(const Scope&, const Scope&) = default;
    };

    struct Totals
    {
        ChargedSeconds account;
        ChargedSeconds phone;
        qint64 calls = 0;

        friend bool operator==(const Totals&, const Totals&) = default;
    };

    explicit PeriodCharges(const UsageLog& log);

    // Every row of the scope, the one of `running` (the session being recorded) as it stands now:
    // `runningNow` when given (the recorder's figures of this second, which reach the log only
    // once a minute), else as stored.
    Totals totals(const Scope& scope, const std::optional<SessionKey>& running,
                  const std::optional<SessionRow>& runningNow = std::nullopt);

    // Fed with every write of the log.
    void logChanged(const UsageLogChange& change);

    // Reads the whole period again at the next request.
    void forget() { m_valid = false; }

private:
    void rebuild(const Scope& scope, const std::optional<SessionKey>& running);
    void setRunning(const std::optional<SessionKey>& running);
    bool counts(const std::optional<SessionRow>& row) const;
    Totals shareOf(const SessionRow& row, const QList<SessionKey>& passedOver) const;
    void addClosed(const SessionRow& row, int sign, const QList<SessionKey>& passedOver);

    const UsageLog& m_log;
    Scope m_scope;
    // Every row of the scope but the running one.
    Totals m_closed;
    std::optional<SessionKey> m_running;
    bool m_valid = false;
};

} // namespace taviro
