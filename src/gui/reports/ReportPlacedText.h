#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

namespace taviro {

// One text of a laid-out report page: where it goes on the sheet (in points), the text as drawn
// (cut with an ellipsis where its room ends), its font and its alignment in the box.
struct ReportPlacedText
{
    QRectF box;
    QString text;
    QFont font;
    int flags = 0;
};

} // namespace taviro
