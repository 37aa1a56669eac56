/*
 * Builds the translated captions of the billing fields. Each caption that shows money has the
 * given currency symbol appended, and periodCaptions picks the hours or megabytes wording from the
 * billing method.
 */
#include "options/BillingLabels.h"

#include "base/FigureTexts.h"

#include <QCoreApplication>

namespace taviro {

QString BillingLabels::currencySymbol()
{
    // Formats the amount 1 and keeps only its first character.
    return currencyText(1).left(1);
}

std::optional<std::array<QString, 3>> BillingLabels::periodCaptions(int method, const QString& symbol)
{
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("BillingLabels", text);
    };
    if (method == PeriodByTime) {
        return std::array<QString, 3>{tr("Account Cost (per period): ") + symbol,
                                      tr("Free Hours (per period):  "),
                                      tr("Cost for Excess Hours: ") + symbol};
    }
    if (method == PeriodByData) {
        return std::array<QString, 3>{tr("Account Cost (per period): ") + symbol,
                                      tr("Free Megabytes (per period):  "),
                                      tr("Cost for Excess Megabytes: ") + symbol};
    }
    // PeakByTime and any unknown method give nothing.
    return std::nullopt;
}

std::array<QString, 2> BillingLabels::rateCaptions(const QString& symbol, bool perMinute)
{
    // The unit is appended untranslated: symbol "$" per hour gives "Peak Rate ($/hr): ".
    const QString unit = perMinute ? QStringLiteral("/min): ") : QStringLiteral("/hr): ");
    return {QCoreApplication::translate("BillingLabels", "Peak Rate (") + symbol + unit,
            QCoreApplication::translate("BillingLabels", "Off-Peak Rate (") + symbol + unit};
}

QString BillingLabels::flagfallCaption(const QString& symbol)
{
    return QCoreApplication::translate("BillingLabels", "Flagfall (added to each call) ") + symbol;
}

} // namespace taviro
