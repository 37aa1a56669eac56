#include "TempUsageLog.h"
#include "base/DateTexts.h"
#include "reports/ReportCells.h"
#include "reports/ReportPainter.h"
#include "reports/ReportPrinter.h"
#include "reports/UsageReport.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace taviro;

namespace {

const QString Odd = QStringLiteral("<b>&\"Q");
const QDate First(2026, 1, 1);
const QDate Last(2026, 4, 11);

QString tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Of the locales written left to right in Latin letters (which pdftotext gives back as they are
// written), the one whose report title is widest in the title's font.
QLocale localeOfWidestTitle()
{
    const QFontMetricsF metrics(ReportPainter::font(ReportFont::Title, true));
    QLocale widest;
    double widestWidth = 0;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::LatinScript, QLocale::AnyTerritory)) {
        if (locale.textDirection() != Qt::LeftToRight) {
            continue;
        }
        QLocale::setDefault(locale);
        const double width = metrics.horizontalAdvance(ReportCells::title(First, Last));
        if (width > widestWidth) {
            widestWidth = width;
            widest = locale;
        }
    }
    return widest;
}

} // namespace

// A report page as it is laid out for the preview and the paper, and as a PDF holds it: every text
// on the sheet, the title whole at any locale's date format, the footer inside the page, cells
// measured in the width they are drawn.
class TestReportLayout : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempUsageLog> m_temp;

    void addSessions(const QStringList& users)
    {
        QList<SessionRow> rows;
        for (int i = 0; i < users.size(); ++i) {
            rows.append({First.addDays(i), QTime(9, 0), 1.5, 1234567.0, QTime(10, 30), Odd, users.at(i)});
        }
        m_temp->log.addRows(rows);
    }

    UsageReport report() const
    {
        return UsageReport(m_temp->log, ReportRequest{Odd, std::nullopt, First, Last});
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_temp = std::make_unique<TempUsageLog>();
    }

    void cleanup()
    {
        m_temp.reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void titleWholeAndFooterOnTheSheetInEveryLocale()
    {
        addSessions({QStringLiteral("Zoë"), QString()});
        const QRectF sheet(QPointF(0, 0), ReportPainter::pageSize());
        int locales = 0;
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            QLocale::setDefault(locale);
            const UsageReport usage = report();
            const QList<ReportPlacedText> placed = ReportPainter::layout(usage.page(1));
            for (const ReportPlacedText& item : placed) {
                QVERIFY2(sheet.contains(item.box), qPrintable(locale.name() + QLatin1Char(' ') + item.text));
                QVERIFY2(QFontMetricsF(item.font).horizontalAdvance(item.text) <= item.box.width() + 0.01 ||
                             (item.flags & Qt::TextWordWrap),
                         qPrintable(locale.name() + QLatin1Char(' ') + item.text));
            }
            QCOMPARE(placed.first().text, usage.title());
            QCOMPARE(placed.last().text, QStringLiteral("Page 1 of 1"));
            ++locales;
        }
        QVERIFY(locales > 100);
    }

    // The user column of a row, as drawn: whole and against the column's right edge while it fits
    // there, else cut with an ellipsis inside the column.
    void cellsMeasuredInDrawnWidth_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("whole");
        QTest::newRow("wide characters that fit") << QStringLiteral("東京太郎") << true;
        // Eight characters, under the cell's thirteen, but wider than thirteen columns drawn.
        QTest::newRow("wide characters that do not") << QStringLiteral("東京太郎東京太郎") << false;
        QTest::newRow("accented") << QStringLiteral("Zoë") << true;
        QTest::newRow("markup is a name like any other") << Odd << true;
    }

    void cellsMeasuredInDrawnWidth()
    {
        QFETCH(QString, user);
        QFETCH(bool, whole);
        addSessions({user});
        const QList<ReportPlacedText> placed = ReportPainter::layout(report().page(1));
        // The heading "User" is the sixth cell of its line; the row's user cell is the next text
        // drawn at the same place.
        const auto heading = std::find_if(placed.begin(), placed.end(), [](const ReportPlacedText& item) {
            return item.text == QStringLiteral("User");
        });
        QVERIFY(heading != placed.end());
        const auto cell = std::find_if(heading + 1, placed.end(), [&](const ReportPlacedText& item) {
            return std::abs(item.box.right() - heading->box.right()) < 0.5 &&
                   item.box.top() > heading->box.top() + 2;
        });
        QVERIFY(cell != placed.end());
        if (whole) {
            QCOMPARE(cell->text, user);
        } else {
            QVERIFY2(cell->text.endsWith(QChar(0x2026)) && cell->text.size() > 2 &&
                         user.startsWith(cell->text.chopped(1)),
                     qPrintable(cell->text));
        }
        QVERIFY(QFontMetricsF(cell->font).horizontalAdvance(cell->text) <= cell->box.width() + 0.01);
        QVERIFY(cell->box.right() <= ReportPainter::writingArea().right());
    }

    // The same page printed on A4 and on Letter, for the locale with the widest title.
    void printedPageHoldsTitleAndFooter_data()
    {
        QTest::addColumn<QPageSize::PageSizeId>("paper");
        QTest::newRow("A4") << QPageSize::A4;
        QTest::newRow("Letter") << QPageSize::Letter;
    }

    void printedPageHoldsTitleAndFooter()
    {
        QFETCH(QPageSize::PageSizeId, paper);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QFAIL("pdftotext (poppler-utils) is needed");
        }
        addSessions({QStringLiteral("東京太郎"), QStringLiteral("Zoë"), QString()});
        QLocale::setDefault(localeOfWidestTitle());
        const UsageReport usage = report();
        const QString pdf = m_temp->profile.filePath(QStringLiteral("report.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(paper));
        QVERIFY(ReportPrinter::print(usage, printer));

        const QString text =
            tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(text.simplified().contains(usage.title().simplified()),
                 qPrintable(usage.title() + u'\n' + text));
        QVERIFY2(text.contains(QStringLiteral("Page 1 of 1")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("東京太郎")));
        QVERIFY(text.contains(Odd));

        // Every word inside the sheet.
        const QString boxes =
            tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        const QRegularExpression pageSize(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
        const QRegularExpressionMatch sheet = pageSize.match(boxes);
        QVERIFY(sheet.hasMatch());
        const double width = sheet.captured(1).toDouble();
        const double height = sheet.captured(2).toDouble();
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" "
                           "yMax=\"([0-9.-]+)\">([^<]*)</word>"));
        int words = 0;
        bool footerSeen = false;
        for (const QRegularExpressionMatch& match : word.globalMatch(boxes)) {
            const QRectF box(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                             QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
            QVERIFY2(QRectF(0, 0, width, height).contains(box), qPrintable(match.captured(5)));
            footerSeen = footerSeen || match.captured(5) == QStringLiteral("Page");
            ++words;
        }
        QVERIFY(footerSeen);
        QVERIFY(words > 30);
    }
};

QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
