#pragma once

#include <QString>

namespace taviro {

// How usage and money are shown.
// Hours as h:mm:ss, rounded to the nearest second (halves to even): 1.5 gives "1:30:00", 25 gives
// "25:00:00". A negative amount carries one leading minus sign: "-0:01:30".
QString timeText(double hours);
// Megabytes with a unit chosen by size: "512.00 KB", "1.00 MB", "1024.00 MB", "1.00 GB", "2.00 TB".
QString dataText(double megabytes);
// Amount in the locale's currency format: "$1,234.50" under en_US.
QString currencyText(double amount);

} // namespace taviro
