/*
 * Edits one account's settings: reads go through the AccountSettings member, and every change is
 * written at once to the store under the account's section. Each change uses a key that valueName
 * builds or a fixed name. Number fields pass through NumberField::tidy with the stored value as
 * the fallback, so a refused entry writes nothing. The other setters write their value as text
 * without checks.
 */
#include "options/AccountOptions.h"

#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "storage/SettingsStore.h"
#include "storage/settings/AccountSection.h"

#include <QCoreApplication>

#include <algorithm>

namespace taviro {

AccountOptions::AccountOptions(SettingsStore& store, const QString& account)
    : m_store(store)
    , m_account(account)
    , m_settings(store, account)
{}

// Keys of a period or peak carry the index in front; for example, LimitData with index 2 gives
// "2LimitData". WarnMeTime, Amount, Cost and Excess ignore the index.
QString AccountOptions::valueName(Number field, int index)
{
    const QString digit = QString::number(index);
    switch (field) {
    case Number::LimitHour:
        return digit + QStringLiteral("LimitHour");
    case Number::LimitMinute:
        return digit + QStringLiteral("LimitMinute");
    case Number::LimitData:
        return digit + QStringLiteral("LimitData");
    case Number::WarnMeTime:
        return QStringLiteral("WarnMeTime");
    case Number::Amount:
        return QStringLiteral("Amount");
    case Number::Cost:
        return QStringLiteral("Cost");
    case Number::Excess:
        return QStringLiteral("Excess");
    case Number::PeakRate:
        return digit + QStringLiteral("PeakRate");
    }
    // Reached only for a value outside the enumeration; the key is then empty.
    return {};
}

void AccountOptions::write(const QString& name, const QString& value)
{
    m_store.writeSetting(accountSection(m_account), name, value);
}

QString AccountOptions::shownNumber(Number field, int index) const
{
    // Only the number at the start of the stored text counts, and 0 shows as an empty field.
    return NumberField::shown(leadingNumber(m_settings.read(valueName(field, index))));
}

NumberField::Result AccountOptions::setNumber(Number field, int index, const QString& typed)
{
    const QString name = valueName(field, index);
    NumberField::Result result = NumberField::tidy(typed, leadingNumber(m_settings.read(name)));
    // An empty field is accepted with value 0, so clearing a field stores 0 in place of the old
    // number.
    if (result.accepted) {
        write(name, numberText(result.value));
    }
    return result;
}

int AccountOptions::startOfMonth() const
{
    return m_settings.startOfMonth();
}

NumberField::Result AccountOptions::setStartOfMonth(const QString& text)
{
    NumberField::Result result;
    bool isNumber = false;
    const int day = text.trimmed().toInt(&isNumber);
    // The text is trimmed first, so " 15 " stores 15. "0", "32" and "abc" are refused, and the
    // field shows the day stored before.
    if (!isNumber || day < 1 || day > 31) {
        result.shown = QString::number(startOfMonth());
        result.message = startOfMonthMessage();
        return result;
    }
    write(QStringLiteral("StartOfMonth"), QString::number(day));
    result.accepted = true;
    result.value = day;
    result.shown = QString::number(day);
    return result;
}

CountedData AccountOptions::logData() const
{
    return m_settings.logData();
}

void AccountOptions::setLogData(bool received, bool sent)
{
    // Received true and sent false are stored as "10".
    write(QStringLiteral("LogData"), QString(received ? u'1' : u'0') + QString(sent ? u'1' : u'0'));
}

bool AccountOptions::hangupIfUsed() const
{
    return m_settings.hangupIfUsed();
}

void AccountOptions::setHangupIfUsed(bool hangup)
{
    write(QStringLiteral("HangupIfUsed"), hangup ? QStringLiteral("1") : QStringLiteral("0"));
}

bool AccountOptions::limitCountsAllMachines(UsagePeriod period, UsageKind kind) const
{
    return m_settings.limitCountsAllMachines(period, kind);
}

void AccountOptions::setLimitCountsAllMachines(UsagePeriod period, UsageKind kind, bool all)
{
    // The key starts with the period's numeric value; for example, period 1 with UsageKind::Time
    // gives "1LimitTimeShared".
    write(QString::number(int(period)) + (kind == UsageKind::Time ? QStringLiteral("LimitTimeShared")
                                                                  : QStringLiteral("LimitDataShared")),
          all ? QStringLiteral("1") : QStringLiteral("0"));
}

bool AccountOptions::meteredAtWarning() const
{
    return m_settings.meteredAtWarning();
}

void AccountOptions::setMeteredAtWarning(bool metered)
{
    write(QStringLiteral("MeteredAtWarning"), metered ? QStringLiteral("1") : QStringLiteral("0"));
}

int AccountOptions::billingType() const
{
    // A stored 5 reads as 2, and -1 reads as 0.
    return std::clamp(m_settings.billingType(), 0, 2);
}

void AccountOptions::setBillingType(int method)
{
    // The method is written as given; only reading clamps it.
    write(QStringLiteral("BillingType"), QString::number(method));
}

int AccountOptions::period() const
{
    return std::clamp(m_settings.period(), 0, 2);
}

void AccountOptions::setPeriod(int period)
{
    write(QStringLiteral("Period"), QString::number(period));
}

QTime AccountOptions::peakTime(int index) const
{
    return m_settings.peakTime(index);
}

void AccountOptions::setPeakTime(int index, const QTime& time)
{
    // Stored under "<index>PeakTime", as the text longTimeText makes of the time.
    write(QString::number(index) + QStringLiteral("PeakTime"), longTimeText(time));
}

QString AccountOptions::myTariffName() const
{
    return m_settings.myTariffName();
}

void AccountOptions::setMyTariffName(const QString& name)
{
    write(QStringLiteral("MyTariffName"), name);
}

QString AccountOptions::startOfMonthMessage()
{
    return QCoreApplication::translate("AccountOptions",
                                       "The start of the month must be a day from 1 to 31. The setting has "
                                       "not been changed.");
}

} // namespace taviro
