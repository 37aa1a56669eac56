#include "reports/ReportPainter.h"

#include "reports/ReportPage.h"

#include <QFontMetricsF>
#include <QPainter>

namespace taviro {

namespace {

constexpr double PointsPerMillimetre = 72.0 / 25.4;

// The text whole where it fits the width, else cut with an ellipsis inside it. Qt's own cut can come
// out a little wide where a script has no font and no shaping, so it is checked.
QString fitted(const QFontMetricsF& metrics, const QString& text, double width)
{
    if (metrics.horizontalAdvance(text) <= width) {
        return text;
    }
    QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut) > width) {
        cut = cut.size() > 1 ? cut.left(cut.size() - 2) + QChar(0x2026) : QString();
    }
    return cut;
}

} // namespace

// Sizes in pixels of the page's own coordinates, which are points: scaling the page scales them.
QFont ReportPainter::font(ReportFont role, bool bold)
{
    QFont chosen;
    switch (role) {
    case ReportFont::Title:
        chosen = QFont(QStringLiteral("Arial"));
        chosen.setPixelSize(16);
        break;
    case ReportFont::Heading:
        chosen = QFont(QStringLiteral("Arial"));
        chosen.setPixelSize(12);
        break;
    case ReportFont::Body:
        chosen = QFont(QStringLiteral("Courier New"));
        chosen.setStyleHint(QFont::TypeWriter);
        chosen.setFixedPitch(true);
        chosen.setPixelSize(10);
        break;
    case ReportFont::Footer:
        chosen = QFont(QStringLiteral("Arial"));
        chosen.setPixelSize(10);
        break;
    }
    if (role != ReportFont::Body) {
        chosen.setStyleHint(QFont::SansSerif);
    }
    chosen.setBold(bold);
    chosen.setHintingPreference(QFont::PreferNoHinting);
    return chosen;
}

QSizeF ReportPainter::pageSize()
{
    return {210 * PointsPerMillimetre, 280 * PointsPerMillimetre};
}

QRectF ReportPainter::writingArea()
{
    // Column 1 stands a little in from the sheet's left edge; as much room stays on the right and
    // a little more below the footer, where a printer's own margin may begin.
    const QSizeF sheet = pageSize();
    return {12, 0, sheet.width() - 24, sheet.height() - 14};
}

QList<ReportPlacedText> ReportPainter::layout(const ReportPage& page)
{
    const QRectF area = writingArea();
    // The height each line needs (a wrapped title takes more than one), then one factor that closes
    // the lines up when, in the fonts at hand, they would run past the sheet.
    QList<double> heights;
    double total = 0;
    for (const ReportLine& line : page.lines) {
        const QFontMetricsF metrics(font(line.font, line.bold));
        double height = metrics.height();
        if (line.font == ReportFont::Title) {
            for (const ReportText& text : line.texts) {
                height = std::max(height, metrics
                                              .boundingRect(QRectF(0, 0, area.width(), area.height()),
                                                            Qt::AlignHCenter | Qt::TextWordWrap, text.text)
                                              .height());
            }
        }
        heights.append(height);
        total += height;
    }
    const double fit = total > area.height() ? area.height() / total : 1.0;

    QList<ReportPlacedText> placed;
    double top = area.top();
    for (qsizetype i = 0; i < page.lines.size(); ++i) {
        const ReportLine& line = page.lines.at(i);
        const QFont lineFont = font(line.font, line.bold);
        const QFontMetricsF metrics(lineFont);
        const double height = heights.at(i) * fit;
        for (const ReportText& text : line.texts) {
            ReportPlacedText item{{}, text.text, lineFont, Qt::AlignLeft | Qt::AlignVCenter};
            if (line.font == ReportFont::Title) {
                item.box = QRectF(area.left(), top, area.width(), height);
                item.flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
                placed.append(item);
                continue;
            }
            const double x =
                std::min(area.left() + (text.column - 1) * metrics.averageCharWidth(), area.right());
            double width = area.right() - x;
            if (text.width > 0) {
                // The padding served a teletype; here the text is measured and put against the
                // column's right edge.
                item.text = text.text.trimmed();
                width = std::min(width, text.width * metrics.averageCharWidth());
                item.flags = Qt::AlignRight | Qt::AlignVCenter;
            }
            item.box = QRectF(x, top, width, height);
            item.text = fitted(metrics, item.text, width);
            placed.append(item);
        }
        top += height;
    }
    return placed;
}

void ReportPainter::paint(QPainter& painter, const ReportPage& page, const QRectF& target)
{
    const QSizeF sheet = pageSize();
    const double scale = std::min(target.width() / sheet.width(), target.height() / sheet.height());
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(0, 0), sheet), Qt::white);
    painter.setPen(Qt::black);
    for (const ReportPlacedText& item : layout(page)) {
        painter.setFont(item.font);
        painter.drawText(item.box, item.flags | Qt::TextDontClip, item.text);
    }
    painter.restore();
}

} // namespace taviro
