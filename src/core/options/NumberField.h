#pragma once

#include <QString>

namespace taviro {

// A number typed into a field of the options: what it is stored as and what the field shows
// afterwards. Amounts, rates and limits are never negative nor larger than Largest, and a text
// that does not begin with a number is refused rather than read as 0; a refused entry changes
// nothing and says why.
class NumberField
{
public:
    struct Result
    {
        bool accepted = false;
        // The value to store (when accepted).
        double value = 0;
        // The field's text afterwards: the shortest decimal text, empty for 0; when refused, the
        // value stored before.
        QString shown;
        // Why the entry was refused; empty when accepted.
        QString message;
    };

    // Beyond any real limit, rate or amount, and small enough that hours in seconds and megabytes
    // in bytes stay far inside a 64-bit count.
    static constexpr double Largest = 1e9;

    // `stored` is the value kept when the entry is refused. An empty field is 0.
    static Result tidy(const QString& typed, double stored);
    // How a stored number is shown: "1.5", and an empty field for 0.
    static QString shown(double value);

    static QString notANumberMessage(const QString& typed);
    static QString negativeMessage();
    static QString tooLargeMessage(const QString& typed);
};

} // namespace taviro
