/*
 * Reads one account's values from the settings store as text and turns them into numbers, times
 * and flags. Each getter goes through read, which finds the section with accountSection, so
 * nothing is cached between calls.
 */
#include "storage/settings/AccountSettings.h"

#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"
#include "storage/settings/AccountSection.h"

namespace taviro {

AccountSettings::AccountSettings(const SettingsStore& store, const QString& account)
    : m_store(store)
    , m_account(account)
{}

QString AccountSettings::read(const QString& name) const
{
    const QString section = accountSection(m_account);
    // A value not yet written apart is read where an earlier version kept it.
    if (section != m_account && !m_store.listSettingNames(section).contains(name, Qt::CaseInsensitive)) {
        // Reached only when the section is prefixed and lacks the name; names are matched in any
        // case, so a name present in the prefixed section always wins.
        return m_store.readSetting(m_account, name);
    }
    return m_store.readSetting(section, name);
}

double AccountSettings::number(const QString& name) const
{
    return leadingNumber(read(name));
}

double AccountSettings::periodNumber(UsagePeriod period, const QString& word) const
{
    // The period's number goes before the word, so a period of value 2 with LimitHour reads the
    // name 2LimitHour.
    return number(QString::number(static_cast<int>(period)) + word);
}

int AccountSettings::startOfMonth() const
{
    return wholeNumber(read(QStringLiteral("StartOfMonth")));
}

double AccountSettings::timeLimitMinutes(UsagePeriod period) const
{
    // For example, 2 in the LimitHour setting and 15 in the LimitMinute setting give 135 minutes.
    return periodNumber(period, QStringLiteral("LimitHour")) * 60 +
           periodNumber(period, QStringLiteral("LimitMinute"));
}

double AccountSettings::dataLimit(UsagePeriod period) const
{
    return periodNumber(period, QStringLiteral("LimitData"));
}

bool AccountSettings::limitCountsAllMachines(UsagePeriod period, UsageKind kind) const
{
    // Only a stored value of exactly 1 counts as shared.
    return periodNumber(period, kind == UsageKind::Time ? QStringLiteral("LimitTimeShared")
                                                        : QStringLiteral("LimitDataShared")) == 1;
}

double AccountSettings::warnMeTime() const
{
    return number(QStringLiteral("WarnMeTime"));
}

CountedData AccountSettings::logData() const
{
    QString text = read(QStringLiteral("LogData"));
    // The text 00, which would count neither counter, is read as 10, so that choice falls back to
    // counting received bytes.
    if (text == QLatin1String("00")) {
        text = QStringLiteral("10");
    }
    // An unset value gives the defaults of CountedData, received only.
    if (text.isEmpty()) {
        return {};
    }
    // The first character decides received and the last decides sent; for example 11 counts both
    // and 01 counts sent only.
    return {.received = leadingNumber(text.left(1)) == 1, .sent = leadingNumber(text.right(1)) == 1};
}

bool AccountSettings::hangupIfUsed() const
{
    return wholeNumber(read(QStringLiteral("HangupIfUsed"))) == 1;
}

bool AccountSettings::meteredAtWarning() const
{
    return wholeNumber(read(QStringLiteral("MeteredAtWarning"))) == 1;
}

int AccountSettings::billingType() const
{
    return wholeNumber(read(QStringLiteral("BillingType")));
}

double AccountSettings::amount() const
{
    return number(QStringLiteral("Amount"));
}

double AccountSettings::cost() const
{
    return number(QStringLiteral("Cost"));
}

double AccountSettings::excess() const
{
    return number(QStringLiteral("Excess"));
}

int AccountSettings::period() const
{
    return wholeNumber(read(QStringLiteral("Period")));
}

QTime AccountSettings::peakTime(int index) const
{
    const QString name = QString::number(index) + QStringLiteral("PeakTime");
    if (const auto time = parseTimeText(read(name))) {
        return *time;
    }
    // A missing or unparsable peak time falls back to the catalogue's default for the same name in
    // the account's section, and otherwise to an invalid QTime.
    return parseTimeText(SettingsCatalogue::defaultValue(accountSection(m_account), name)).value_or(QTime());
}

double AccountSettings::peakRate(int index) const
{
    return number(QString::number(index) + QStringLiteral("PeakRate"));
}

QString AccountSettings::myTariffName() const
{
    return read(QStringLiteral("MyTariffName"));
}

} // namespace taviro
