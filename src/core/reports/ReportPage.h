#pragma once

#include <QList>
#include <QString>

namespace taviro {

// The fonts of a report page: the title (16 points, bold), the account (12 points, bold), the body
// (a fixed-width face at 10 points) and the footer (10 points).
enum class ReportFont
{
    Title,
    Heading,
    Body,
    Footer
};

// A text put down at a column of the current font: column 1 is the page's left edge, column n is
// n - 1 average character widths from it. A text with a width is right-aligned in that many
// columns: padded with spaces for a fixed-width teletype, measured where it is drawn, since wide
// characters (東京) take more room than their count.
struct ReportText
{
    int column = 1;
    QString text;
    int width = 0;
};

// One line of a page; a line without texts is an empty line of its font's height.
struct ReportLine
{
    ReportFont font = ReportFont::Body;
    bool bold = false;
    QList<ReportText> texts;
};

// One page of the usage report as the preview draws it and the printer prints it, line by line
// from the top.
struct ReportPage
{
    qint64 number = 1;
    qint64 pageCount = 1;
    QList<ReportLine> lines;

    QString footer() const;
};

} // namespace taviro
