#pragma once

#include "options/NumberField.h"
#include "storage/settings/AccountSettings.h"

#include <QString>
#include <QTime>

namespace taviro {

class SettingsStore;

// The settings of one account as the options edit them: each value is read for its field and
// written the moment the field changes or is left. Numbers that are refused change nothing.
class AccountOptions
{
public:
    // The number fields; those of a period or peak take an index (period 0-3, peak 0-3).
    enum class Number
    {
        LimitHour,
        LimitMinute,
        LimitData,
        WarnMeTime,
        Amount,
        Cost,
        Excess,
        PeakRate
    };

    AccountOptions(SettingsStore& store, const QString& account);

    QString account() const { return m_account; }

    QString shownNumber(Number field, int index = 0) const;
    NumberField::Result setNumber(Number field, int index, const QString& typed);

    int startOfMonth() const;
    // Only a day from 1 to 31 is stored; anything else is refused with a message.
    NumberField::Result setStartOfMonth(const QString& text);

    CountedData logData() const;
    // "LogData": received then sent, each "1" or "0"; both cleared is stored as "00".
    void setLogData(bool received, bool sent);
    bool hangupIfUsed() const;
    // Whether a limit counts the use of every machine in the shared log.
    bool limitCountsAllMachines(UsagePeriod period, UsageKind kind) const;
    void setLimitCountsAllMachines(UsagePeriod period, UsageKind kind, bool all);
    void setHangupIfUsed(bool hangup);
    bool meteredAtWarning() const;
    void setMeteredAtWarning(bool metered);
    int billingType() const;
    void setBillingType(int method);
    int period() const;
    void setPeriod(int period);
    QTime peakTime(int index) const;
    void setPeakTime(int index, const QTime& time);
    QString myTariffName() const;
    void setMyTariffName(const QString& name);

    static QString startOfMonthMessage();

private:
    static QString valueName(Number field, int index);
    void write(const QString& name, const QString& value);

    SettingsStore& m_store;
    QString m_account;
    AccountSettings m_settings;
};

} // namespace taviro
