#pragma once

#include "accounts/PhoneTariff.h"

#include <QStringList>

#include <optional>

namespace taviro {

class SettingsStore;

// The phone tariffs of section "Options", numbered 0 to TariffCount - 1 without gaps; each value's
// name ends in its tariff's number. Accounts name their tariff, so renumbering changes nothing for
// them.
class PhoneTariffs
{
public:
    explicit PhoneTariffs(SettingsStore& store);

    int count() const;
    PhoneTariff read(int number) const;
    // The number of the tariff named `name` exactly; the last one when several are. "(none)" and a
    // name no tariff bears give nothing.
    std::optional<int> numberOf(const QString& name) const;
    // Names in number order, leaving out empty ones.
    QStringList names() const;

    // A new tariff takes the next number; returns it.
    int add(const PhoneTariff& tariff);
    void write(int number, const PhoneTariff& tariff);
    // Every later tariff moves down one number with all its values; the last number is cleared.
    void remove(int number);

    // The setting words of a window end and of a rate, by their digit (4 to 7), before the number.
    static QString timeWord(int digit);
    static QString rateWord(int digit);

private:
    QString value(const QString& word, int number) const;

    SettingsStore& m_store;
};

} // namespace taviro
