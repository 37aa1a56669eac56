#pragma once

#include "storage/usagelog/ReportSums.h"
#include "storage/usagelog/SessionRow.h"

#include <QStringList>

namespace taviro {

// The texts of the report's cells, shared by its pages and its HTML: the six column headings, the
// six cells of a row (an empty figure is an empty cell) and the summary's figures.
class ReportCells
{
public:
    static constexpr int CellWidth = 13;

    // "Taviro Usage Report: " and the two dates in the order given.
    static QString title(const QDate& start, const QDate& end);
    static QStringList headings();
    static QStringList rowCells(const SessionRow& row);
    // "Sum", "Average", "Minimum", "Maximum".
    static QStringList summaryLabels();
    // The time and the data figure of summary line i (0 sum ... 3 maximum); an empty figure shows
    // as zero, the data zero as emptyData.
    static QString summaryTime(const ReportSums& sums, int line);
    static QString summaryData(const ReportSums& sums, int line, const QString& emptyData);

    // A page cell: cut to 11 characters and ".." when longer than 13, then right-aligned in width.
    static QString pageCell(const QString& text, int width = CellWidth);
    static QString rightAligned(const QString& text, int width);
};

} // namespace taviro
