#pragma once

class QTimeEdit;

namespace taviro {

// The time pickers of the options show a time of day in the locale's long form, with seconds.
namespace PeakTimeEdits {

void setUp(QTimeEdit* picker);

} // namespace PeakTimeEdits

} // namespace taviro
