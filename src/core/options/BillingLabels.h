#pragma once

#include <QString>

#include <array>
#include <optional>

namespace taviro {

// The captions of the billing fields, which follow the billing method and carry the currency's
// symbol.
class BillingLabels
{
public:
    enum Method
    {
        PeriodByTime = 0,
        PeriodByData = 1,
        PeakByTime = 2
    };

    // The first character of 1 in the currency format: "$" under en_US.
    static QString currencySymbol();
    // Whether the method is charged by peak and off-peak rates (else by period).
    static bool isPeak(int method) { return method == PeakByTime; }
    // The captions of the account cost, the free amount and the excess; nothing for the peak
    // method, which leaves them as they were.
    static std::optional<std::array<QString, 3>> periodCaptions(int method, const QString& symbol);
    // The captions over the peak and off-peak rates, per hour (the account) or per minute (tariffs).
    static std::array<QString, 2> rateCaptions(const QString& symbol, bool perMinute);
    static QString flagfallCaption(const QString& symbol);
};

} // namespace taviro
