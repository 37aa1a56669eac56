/*
 * Edits the phone tariffs along two paths. Names, flagfalls, rates and peak times are read and
 * written directly as settings in the options section, keyed by a word followed by the tariff
 * number. Counting, adding, removing and reading peak windows go through PhoneTariffs, which is
 * built on the same store. Flagfalls and rates are read with leadingNumber and tidied by
 * NumberField, then written back as text only when accepted. The static members supply the
 * translated prompts and messages for the options window.
 */
#include "options/TariffOptions.h"

#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

#include <QCoreApplication>

namespace taviro {

TariffOptions::TariffOptions(SettingsStore& store)
    : m_store(store)
    , m_tariffs(store)
{}

// The key is the word with the number appended: "TariffName" and 2 give "TariffName2".
QString TariffOptions::stored(const QString& word, int number) const
{
    return m_store.readSetting(SettingsCatalogue::optionsSection(), word + QString::number(number));
}

void TariffOptions::write(const QString& word, int number, const QString& value)
{
    m_store.writeSetting(SettingsCatalogue::optionsSection(), word + QString::number(number), value);
}

QString TariffOptions::name(int number) const
{
    return stored(QStringLiteral("TariffName"), number);
}

QStringList TariffOptions::listed() const
{
    QStringList names;
    // Every name is collected first so that the duplicate check below also sees tariffs later in
    // the list.
    for (int number = 0, total = count(); number < total; ++number) {
        names.append(name(number));
    }
    QStringList lines;
    // Lines show number + 1, so the list reads from 1 while tariff numbers stay 0-based. For names
    // {"A", "", "A", "B"} the lines are "A - no. 1", "(no name) - no. 2", "A - no. 3", "B".
    for (int number = 0; number < names.size(); ++number) {
        const QString& tariff = names.at(number);
        // Empty names are handled before the duplicate check, so several unnamed tariffs each get
        // "(no name)" with their number.
        if (tariff.isEmpty()) {
            lines.append(QCoreApplication::translate("TariffOptions", "(no name) - no. %1").arg(number + 1));
        } else if (names.count(tariff) > 1) {
            lines.append(
                QCoreApplication::translate("TariffOptions", "%1 - no. %2").arg(tariff).arg(number + 1));
        } else {
            lines.append(tariff);
        }
    }
    return lines;
}

QStringList TariffOptions::choices() const
{
    // NoTariff always comes first, and each later name appears only at its first occurrence.
    QStringList choices{NoTariff};
    for (const QString& tariff : m_tariffs.names()) {
        if (!choices.contains(tariff)) {
            choices.append(tariff);
        }
    }
    return choices;
}

TariffOptions::Added TariffOptions::add(const QString& typed)
{
    // A name of only spaces is refused, but an accepted name is stored as typed, untrimmed.
    if (typed.trimmed().isEmpty()) {
        return {std::nullopt, blankNameMessage()};
    }
    PhoneTariff tariff;
    tariff.name = typed;
    // The number comes from PhoneTariffs::add, and the message stays empty to signal success.
    return {m_tariffs.add(tariff), {}};
}

void TariffOptions::remove(int number)
{
    m_tariffs.remove(number);
}

QString TariffOptions::shownFlagfall(int number) const
{
    return NumberField::shown(leadingNumber(stored(QStringLiteral("TariffFlagfall"), number)));
}

NumberField::Result TariffOptions::setFlagfall(int number, const QString& typed)
{
    const QString word = QStringLiteral("TariffFlagfall");
    // The current stored value is handed to NumberField::tidy along with the typed text.
    NumberField::Result result = NumberField::tidy(typed, leadingNumber(stored(word, number)));
    if (result.accepted) {
        // Written only when accepted, so a refused entry leaves the setting as it was.
        write(word, number, numberText(result.value));
    }
    return result;
}

QString TariffOptions::shownRate(int number, int digit) const
{
    return NumberField::shown(leadingNumber(stored(PhoneTariffs::rateWord(digit), number)));
}

NumberField::Result TariffOptions::setRate(int number, int digit, const QString& typed)
{
    NumberField::Result result =
        NumberField::tidy(typed, leadingNumber(stored(PhoneTariffs::rateWord(digit), number)));
    if (result.accepted) {
        write(PhoneTariffs::rateWord(digit), number, numberText(result.value));
    }
    return result;
}

QTime TariffOptions::peakTime(int number, int digit) const
{
    const PeakWindows windows = m_tariffs.read(number).windows;
    // Digits 4 and 5 read the weekday window, 6 and 7 the weekend one. Even digits give the start
    // and odd digits the finish, so digit 5 is the weekday finish, counted in seconds from
    // midnight.
    const PeakWindow& window = digit < 6 ? windows.weekday : windows.weekend;
    return QTime(0, 0).addSecs(digit % 2 == 0 ? window.start : window.finish);
}

void TariffOptions::setPeakTime(int number, int digit, const QTime& time)
{
    // The time goes straight to the setting named by timeWord. No check against the other end of
    // the window is made here.
    write(PhoneTariffs::timeWord(digit), number, longTimeText(time));
}

QString TariffOptions::namePrompt()
{
    // Two translated parts joined by a blank line.
    return QCoreApplication::translate("TariffOptions", "Please enter a name for the new Tariff:") +
           QStringLiteral("\n\n") +
           QCoreApplication::translate("TariffOptions", "(Eg. The name of your Telephone Company)");
}

QString TariffOptions::nameTitle()
{
    return QCoreApplication::translate("TariffOptions", "Taviro - Tariff Name?");
}

QString TariffOptions::blankNameMessage()
{
    return QCoreApplication::translate(
        "TariffOptions", "A tariff needs a name that is not only blanks. No tariff has been added.");
}

QString TariffOptions::selectFirstMessage()
{
    return QCoreApplication::translate("TariffOptions",
                                       "You must select a Tariff before deleting it! Please try again!");
}

QString TariffOptions::deleteQuestion(const QString& name)
{
    return QCoreApplication::translate("TariffOptions", "Are you sure you wish to delete '%1'?").arg(name);
}

QString TariffOptions::frameCaption(const QString& name)
{
    return QCoreApplication::translate("TariffOptions", "Phone Tariff Settings for %1:").arg(name);
}

} // namespace taviro
