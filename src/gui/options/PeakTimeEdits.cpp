/*
 * Sets each time picker to the long time format, so peak times show with seconds.
 */
#include "options/PeakTimeEdits.h"

#include "base/DateTexts.h"

#include <QTimeEdit>

namespace taviro::PeakTimeEdits {

void setUp(QTimeEdit* picker)
{
    picker->setDisplayFormat(longTimeFormat());
}

} // namespace taviro::PeakTimeEdits
