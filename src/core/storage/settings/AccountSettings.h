#pragma once

#include "base/UsagePeriod.h"

#include <QString>
#include <QTime>

namespace taviro {

class SettingsStore;

// Which byte counters make up an account's data.
struct CountedData
{
    bool received = true;
    bool sent = false;
};

// The settings of one account, its section named after the account. Every call reads the store
// afresh, so a change made in the options takes effect at the next read.
class AccountSettings
{
public:
    AccountSettings(const SettingsStore& store, const QString& account);

    // Day of the month on which the account's month begins.
    int startOfMonth() const;
    // The time limit of a period in minutes; 0 means none.
    double timeLimitMinutes(UsagePeriod period) const;
    // The data limit of a period in megabytes; 0 means none.
    double dataLimit(UsagePeriod period) const;
    // Whether a period's time or data limit counts every machine of the shared log.
    bool limitCountsAllMachines(UsagePeriod period, UsageKind kind) const;
    // Minutes or megabytes before a limit at which the warning comes.
    double warnMeTime() const;
    CountedData logData() const;
    bool hangupIfUsed() const;
    // Whether the connection is marked as metered once the month's data warning is due.
    bool meteredAtWarning() const;
    int billingType() const;
    double amount() const;
    double cost() const;
    double excess() const;
    int period() const;
    // 0 weekday peak start, 1 weekday peak finish, 2 weekend peak start, 3 weekend peak finish.
    QTime peakTime(int index) const;
    // 0 weekday peak, 1 weekday off-peak, 2 weekend peak, 3 weekend off-peak; per hour.
    double peakRate(int index) const;
    QString myTariffName() const;

    QString read(const QString& name) const;

private:
    double number(const QString& name) const;
    double periodNumber(UsagePeriod period, const QString& word) const;

    const SettingsStore& m_store;
    QString m_account;
};

} // namespace taviro
