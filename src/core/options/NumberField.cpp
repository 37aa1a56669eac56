/*
 * Checks a typed number field with beginsWithNumber before trusting leadingNumber, then refuses
 * negative or too-large values. Values are formatted with numberText, and 0 shows as an empty
 * field.
 */
#include "options/NumberField.h"

#include "base/NumberTexts.h"
#include "base/TextScan.h"

#include <QCoreApplication>
#include <QLocale>

namespace taviro {

namespace {

// Blanks, an optional sign, then a digit or a point and a digit.
bool beginsWithNumber(const QString& text)
{
    // For example, "  -.5" and "+3" pass, while ".", "-" and "abc" fail because no digit follows.
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i))) {
        ++i;
    }
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        ++i;
    }
    if (i < text.size() && text.at(i) == u'.') {
        ++i;
    }
    return i < text.size() && isAsciiDigit(text.at(i));
}

bool isEmptyField(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

NumberField::Result NumberField::tidy(const QString& typed, double stored)
{
    Result result;
    // Set first, so every refusal leaves the field showing the value stored before.
    result.shown = shown(stored);
    if (isEmptyField(typed)) {
        result.accepted = true;
        result.shown.clear();
        return result;
    }
    if (!beginsWithNumber(typed)) {
        result.message = notANumberMessage(typed.trimmed());
        return result;
    }
    const double value = leadingNumber(typed);
    // Text such as "-0" reads as zero, which is not less than 0, so it is accepted as 0.
    if (value < 0) {
        result.message = negativeMessage();
        return result;
    }
    // Written negated so that a NaN, which fails every comparison, is refused as too large as
    // well; 1.5e9 is refused here.
    if (!(value <= Largest)) {
        result.message = tooLargeMessage(typed.trimmed());
        return result;
    }
    result.accepted = true;
    result.value = value;
    result.shown = shown(value);
    return result;
}

QString NumberField::shown(double value)
{
    const QString text = numberText(value);
    // Comparing the text rather than the value also empties any value that numberText writes as
    // "0".
    return text == QLatin1String("0") ? QString() : text;
}

QString NumberField::notANumberMessage(const QString& typed)
{
    return QCoreApplication::translate("NumberField",
                                       "\"%1\" is not a number. Please type a number, or leave the field "
                                       "empty for none. The setting has not been changed.")
        .arg(typed);
}

QString NumberField::negativeMessage()
{
    return QCoreApplication::translate("NumberField",
                                       "Limits, amounts and rates cannot be negative. The setting has not "
                                       "been changed.");
}

QString NumberField::tooLargeMessage(const QString& typed)
{
    // Largest is shown with the locale's digit grouping, for example "1,000,000,000" under en_US.
    return QCoreApplication::translate("NumberField",
                                       "\"%1\" is larger than Taviro can use. Please type a number no larger "
                                       "than %2. The setting has not been changed.")
        .arg(typed, QLocale().toString(qint64(Largest)));
}

} // namespace taviro
