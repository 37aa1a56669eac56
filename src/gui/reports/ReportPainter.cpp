#include "reports/ReportPainter.h"

#include "reports/ReportPage.h"

#include <QFontMetricsF>
#include <QPainter>

namespace taviro {

namespace {

constexpr double PointsPerMillimetre = 72.0 / 25.4;

// Sizes in pixels of the page's own coordinates, which are points: scaling the page scales them.
QFont fontOf(ReportFont role, bool bold)
{
    QFont font;
    switch (role) {
    case ReportFont::Title:
        font = QFont(QStringLiteral("Arial"));
        font.setPixelSize(16);
        break;
    case ReportFont::Heading:
        font = QFont(QStringLiteral("Arial"));
        font.setPixelSize(12);
        break;
    case ReportFont::Body:
        font = QFont(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        font.setPixelSize(10);
        break;
    case ReportFont::Footer:
        font = QFont(QStringLiteral("Arial"));
        font.setPixelSize(10);
        break;
    }
    if (role != ReportFont::Body) {
        font.setStyleHint(QFont::SansSerif);
    }
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

QSizeF ReportPainter::pageSize()
{
    return {210 * PointsPerMillimetre, 280 * PointsPerMillimetre};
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
    // A little room at the sheet's left edge, where column 1 stands.
    const double left = 12;
    double top = 0;
    for (const ReportLine& line : page.lines) {
        const QFont font = fontOf(line.font, line.bold);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        for (const ReportText& text : line.texts) {
            const double x = left + (text.column - 1) * metrics.averageCharWidth();
            painter.drawText(QPointF(x, top + metrics.ascent()), text.text);
        }
        top += metrics.height();
    }
    painter.restore();
}

} // namespace taviro
