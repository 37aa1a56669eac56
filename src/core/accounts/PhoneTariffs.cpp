/*
 * Reads and writes phone tariffs as text values in the options section of the settings store. Each
 * key is a word followed by the tariff number, and TariffCount holds how many tariffs there are.
 * add appends after the last number, and remove shifts the later tariffs down before clearing the
 * last one. read turns the stored texts into a PhoneTariff, falling back to the catalogue defaults
 * for window times.
 */
#include "accounts/PhoneTariffs.h"

#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "base/NumberTexts.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

namespace taviro {

namespace {

QString section()
{
    return SettingsCatalogue::optionsSection();
}

QString numbered(const QString& word, int number)
{
    // Example: "TariffName" and 2 give "TariffName2".
    return word + QString::number(number);
}

// The value words of one tariff, the digits 4 to 7 numbering its window ends and rates.
const QStringList& valueWords()
{
    // remove moves exactly these words, so a value word missing from this list would stay behind
    // when tariffs renumber.
    static const QStringList words = {QStringLiteral("TariffName"),      QStringLiteral("TariffFlagfall"),
                                      QStringLiteral("Tariff4PeakTime"), QStringLiteral("Tariff5PeakTime"),
                                      QStringLiteral("Tariff6PeakTime"), QStringLiteral("Tariff7PeakTime"),
                                      QStringLiteral("Tariff4PeakRate"), QStringLiteral("Tariff5PeakRate"),
                                      QStringLiteral("Tariff6PeakRate"), QStringLiteral("Tariff7PeakRate")};
    return words;
}

} // namespace

QString PhoneTariffs::timeWord(int digit)
{
    return QStringLiteral("Tariff%1PeakTime").arg(digit);
}

QString PhoneTariffs::rateWord(int digit)
{
    return QStringLiteral("Tariff%1PeakRate").arg(digit);
}

PhoneTariffs::PhoneTariffs(SettingsStore& store)
    : m_store(store)
{}

QString PhoneTariffs::value(const QString& word, int number) const
{
    return m_store.readSetting(section(), numbered(word, number));
}

int PhoneTariffs::count() const
{
    // A negative stored count reads as 0.
    return std::max(0, wholeNumber(m_store.readSetting(section(), QStringLiteral("TariffCount"))));
}

PhoneTariff PhoneTariffs::read(int number) const
{
    const auto timeOf = [this, number](int digit) {
        const QString word = timeWord(digit);
        // An unparsable stored time falls back to the catalogue default for this number, and an
        // unparsable default to a null QTime.
        return parseTimeText(value(word, number))
            .value_or(parseTimeText(SettingsCatalogue::defaultValue(section(), numbered(word, number)))
                          .value_or(QTime()));
    };
    PhoneTariff tariff;
    tariff.name = value(QStringLiteral("TariffName"), number);
    tariff.flagfall = leadingNumber(value(QStringLiteral("TariffFlagfall"), number));
    // Digits 4 and 5 bound the weekday window; 6 and 7 bound the weekend window.
    tariff.windows = {PeakWindow::between(timeOf(4), timeOf(5)), PeakWindow::between(timeOf(6), timeOf(7))};
    for (int digit = 4; digit <= 7; ++digit) {
        // Rate digits 4 to 7 land at indices 0 to 3.
        tariff.ratesPerMinute[size_t(digit - 4)] = leadingNumber(value(rateWord(digit), number));
    }
    return tariff;
}

std::optional<int> PhoneTariffs::numberOf(const QString& name) const
{
    std::optional<int> found;
    // The loop runs to the end instead of stopping at the first match, so the highest number with
    // that name wins.
    for (int number = 0, total = count(); number < total; ++number) {
        if (value(QStringLiteral("TariffName"), number) == name) {
            found = number;
        }
    }
    return found;
}

QStringList PhoneTariffs::names() const
{
    QStringList names;
    for (int number = 0, total = count(); number < total; ++number) {
        const QString name = value(QStringLiteral("TariffName"), number);
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

int PhoneTariffs::add(const PhoneTariff& tariff)
{
    const int number = count();
    write(number, tariff);
    // TariffCount grows only after the values are written.
    m_store.writeSetting(section(), QStringLiteral("TariffCount"), QString::number(number + 1));
    return number;
}

void PhoneTariffs::write(int number, const PhoneTariff& tariff)
{
    const auto put = [this, number](const QString& word, const QString& text) {
        m_store.writeSetting(section(), numbered(word, number), text);
    };
    const auto timeText = [](int seconds) {
        // Seconds after midnight become a time of day: 28800 is written as the text of 08:00.
        return longTimeText(QTime(0, 0).addSecs(seconds));
    };
    put(QStringLiteral("TariffName"), tariff.name);
    put(QStringLiteral("TariffFlagfall"), numberText(tariff.flagfall));
    put(timeWord(4), timeText(tariff.windows.weekday.start));
    put(timeWord(5), timeText(tariff.windows.weekday.finish));
    put(timeWord(6), timeText(tariff.windows.weekend.start));
    put(timeWord(7), timeText(tariff.windows.weekend.finish));
    for (int digit = 4; digit <= 7; ++digit) {
        put(rateWord(digit), numberText(tariff.ratesPerMinute[size_t(digit - 4)]));
    }
}

void PhoneTariffs::remove(int number)
{
    const int total = count();
    // A number out of range leaves the settings untouched.
    if (number < 0 || number >= total) {
        return;
    }
    // The stored texts move as they are, so nothing is lost to reading and writing them again.
    for (int later = number + 1; later < total; ++later) {
        for (const QString& word : valueWords()) {
            // Example: with 4 tariffs, removing 1 copies 2 to 1 and 3 to 2, clears number 3's
            // values and writes a count of 3.
            m_store.writeSetting(section(), numbered(word, later - 1), value(word, later));
        }
    }
    for (const QString& word : valueWords()) {
        m_store.removeSetting(section(), numbered(word, total - 1));
    }
    m_store.writeSetting(section(), QStringLiteral("TariffCount"), QString::number(total - 1));
}

} // namespace taviro
