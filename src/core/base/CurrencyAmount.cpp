#include "base/CurrencyAmount.h"

#include <QLocale>
#include <QString>

namespace taviro {

double shownCurrencyAmount(double amount)
{
    // The locale keeps its currency's number of decimals to itself: it is read off a zero amount.
    const QLocale locale;
    const QString zero = locale.toCurrencyString(0.0);
    const qsizetype point = zero.indexOf(locale.decimalPoint());
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype at = point + locale.decimalPoint().size(); at < zero.size() && zero.at(at).isDigit();
             ++at) {
            ++decimals;
        }
    }
    // The same conversion as the currency text's, so a half cent goes the same way in both.
    return QString::number(amount, 'f', decimals).toDouble();
}

} // namespace taviro
