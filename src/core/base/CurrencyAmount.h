#pragma once

namespace taviro {

// The amount as the locale's currency text shows it, rounded to its minor unit the same way, so
// that a total of amounts shown can be the sum of what is shown.
double shownCurrencyAmount(double amount);

} // namespace taviro
