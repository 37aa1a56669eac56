#pragma once

#include "accounts/UsageFigures.h"

#include <QDate>
#include <QString>

namespace taviro {

class Clock;
class SettingsStore;
class UsageLog;

// Today's, the account's month's and all-time usage of the account in use, summed from the log
// afresh at every refresh. Each sum is one query over a date range, so a refresh costs the same
// however long the log grows. The account in use is the connection's while online and the one
// chosen in the window otherwise.
class UsageTotals
{
public:
    UsageTotals(const Clock& clock, const SettingsStore& settings, const UsageLog& log,
                UsageFigures& figures);

    QString account() const { return m_account; }
    void setAccount(const QString& account) { m_account = account; }

    void refreshTotals();

private:
    void showPeriod(UsagePeriod period, const QDate& from, const QDate& to);

    const Clock& m_clock;
    const SettingsStore& m_settings;
    const UsageLog& m_log;
    UsageFigures& m_figures;
    QString m_account;
};

} // namespace taviro
