#pragma once

#include "accounts/PhoneTariffs.h"
#include "options/NumberField.h"

#include <QStringList>
#include <QTime>

#include <optional>

namespace taviro {

class SettingsStore;

// The phone tariffs as the options edit them. The tariff list has one line per tariff number, so
// a line's position is its tariff's number; names that several tariffs share are told apart by
// their number. Names are never empty.
class TariffOptions
{
public:
    static inline const QString NoTariff = QStringLiteral("(none)");

    explicit TariffOptions(SettingsStore& store);

    int count() const { return m_tariffs.count(); }
    QString name(int number) const;
    // The lines of the tariff list, in number order.
    QStringList listed() const;
    // The choices of an account's tariff: "(none)", then each name once.
    QStringList choices() const;

    struct Added
    {
        std::optional<int> number;
        // Why the name was refused; empty when it was added.
        QString message;
    };
    // A new tariff with the next number; an empty or blank name is refused.
    Added add(const QString& typed);
    // Later tariffs move down one number with all their values.
    void remove(int number);

    QString shownFlagfall(int number) const;
    NumberField::Result setFlagfall(int number, const QString& typed);
    // `digit` 4 to 7: weekday peak, weekday off-peak, weekend peak, weekend off-peak.
    QString shownRate(int number, int digit) const;
    NumberField::Result setRate(int number, int digit, const QString& typed);
    // `digit` 4 to 7: weekday start, weekday finish, weekend start, weekend finish.
    QTime peakTime(int number, int digit) const;
    void setPeakTime(int number, int digit, const QTime& time);

    static QString namePrompt();
    static QString nameTitle();
    static QString blankNameMessage();
    static QString selectFirstMessage();
    static QString deleteQuestion(const QString& name);
    static QString frameCaption(const QString& name);

private:
    QString stored(const QString& word, int number) const;
    void write(const QString& word, int number, const QString& value);

    SettingsStore& m_store;
    PhoneTariffs m_tariffs;
};

} // namespace taviro
