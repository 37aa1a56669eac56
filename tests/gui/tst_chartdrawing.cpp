#include "TempUsageLog.h"
#include "reports/BarChart2D.h"
#include "reports/UsageChart.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace taviro;

namespace {

const QString Odd = QStringLiteral("<b>&\"Q");

SessionRow session(const QDate& date, double hours, const QString& account, const QString& user)
{
    return {date, QTime(9, 0), hours, hours * 100000, QTime(9, 0).addSecs(int(hours * 3600)), account, user};
}

// The texts a chart view draws, as a person reads them, with where they stand in the scene.
struct DrawnText
{
    QString text;
    QRectF box;
    bool inLegend = false;
};

QList<DrawnText> drawnTexts(QChartView& view)
{
    QList<DrawnText> texts;
    for (QGraphicsItem* item : view.scene()->items()) {
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            text && text->isVisible() && !text->toPlainText().isEmpty()) {
            texts.append(
                {text->toPlainText(), text->sceneBoundingRect(), view.chart()->legend()->isAncestorOf(text)});
        }
    }
    return texts;
}

// The labels drawn under the plot, left to right: the category axis.
QStringList categoryLabels(QChartView& view)
{
    const QRectF plot = view.chart()->plotArea();
    QList<DrawnText> below;
    for (const DrawnText& text : drawnTexts(view)) {
        if (!text.inLegend && text.box.top() >= plot.bottom() - 1 && text.box.center().x() > plot.left() &&
            text.box.center().x() < plot.right() && text.box.top() < plot.bottom() + 80) {
            below.append(text);
        }
    }
    std::sort(below.begin(), below.end(),
              [](const DrawnText& a, const DrawnText& b) { return a.box.center().x() < b.box.center().x(); });
    QStringList labels;
    for (const DrawnText& text : below) {
        labels.append(text.text);
    }
    return labels;
}

// The values drawn left of the plot: the value axis.
QStringList valueLabels(QChartView& view)
{
    const QRectF plot = view.chart()->plotArea();
    QStringList labels;
    for (const DrawnText& text : drawnTexts(view)) {
        if (!text.inLegend && text.box.right() <= plot.left() + 1 &&
            text.box.center().y() > plot.top() - 10 && text.box.center().y() < plot.bottom() + 10) {
            labels.append(text.text);
        }
    }
    return labels;
}

} // namespace

// The 2D chart as it is drawn in a window of the chart window's size: its category labels
// against the data, names as written, months told apart, figures with thousands separators.
class TestChartDrawing : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempUsageLog> m_temp;
    std::unique_ptr<QChartView> m_view;

    QChartView& draw(ChartKind kind)
    {
        const ChartGrid grid = UsageChart::build(m_temp->log, kind);
        m_view = std::make_unique<QChartView>();
        m_view->resize(640, 460);
        m_view->setChart(BarChart2D::create(grid, 640 - 120));
        m_view->show();
        QCoreApplication::processEvents();
        return *m_view;
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_temp = std::make_unique<TempUsageLog>();
    }

    void cleanup()
    {
        m_view.reset();
        m_temp.reset();
    }

    // A session without a user keeps its category, and every later name stays over its own bar.
    void everyUserKeepsHisBar()
    {
        const QString home = QStringLiteral("Home");
        m_temp->log.addRows({session(QDate(2026, 1, 5), 1, home, QString()),
                             session(QDate(2026, 1, 6), 2, home, QStringLiteral("alice")),
                             session(QDate(2026, 1, 7), 3, home, QStringLiteral("bob"))});
        QChartView& view = draw(ChartKind::UserTime);
        QCOMPARE(categoryLabels(view),
                 (QStringList{QStringLiteral("(no user)"), QStringLiteral("alice"), QStringLiteral("bob")}));
        const auto* series = qobject_cast<QAbstractBarSeries*>(view.chart()->series().first());
        QCOMPARE(series->barSets().size(), 1);
        const QBarSet* set = series->barSets().first();
        QCOMPARE(set->count(), 3);
        QCOMPARE((QList<double>{set->at(0), set->at(1), set->at(2)}), (QList<double>{1, 2, 3}));
    }

    // The names of the log are drawn as they are written, in the legend and on the axis alike.
    void namesDrawnLiterally_data()
    {
        QTest::addColumn<ChartKind>("kind");
        QTest::newRow("account on the axis") << ChartKind::AccountTime;
        QTest::newRow("account in the legend, user on the axis") << ChartKind::UserData;
    }

    void namesDrawnLiterally()
    {
        QFETCH(ChartKind, kind);
        m_temp->log.addRows(
            {session(QDate(2026, 1, 5), 1, Odd, Odd),
             session(QDate(2026, 1, 6), 2, Odd, QStringLiteral("Zoë")),
             session(QDate(2026, 1, 7), 2, QStringLiteral("Home"), QStringLiteral("東京太郎"))});
        QChartView& view = draw(kind);
        QStringList texts;
        for (const DrawnText& text : drawnTexts(view)) {
            texts.append(text.text);
        }
        QVERIFY2(texts.contains(Odd), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(!texts.contains(QStringLiteral("&\"Q")));
        if (kind == ChartKind::UserData) {
            QCOMPARE(categoryLabels(view),
                     (QStringList{Odd, QStringLiteral("Zoë"), QStringLiteral("東京太郎")}));
        }
    }

    // Twelve months at the window's first size under a legend of two long account names: each
    // month's short name whole, so March and May are told apart; large values carry separators.
    void monthsToldApartAndValuesSeparated()
    {
        for (int month = 1; month <= 12; ++month) {
            m_temp->log.addRows(
                {session(QDate(2026, month, 3), 6, QStringLiteral("A broadband account of some length"),
                         QStringLiteral("Ann")),
                 session(QDate(2026, month, 4), 1, QStringLiteral("Mobile data abroad"),
                         QStringLiteral("Ann"))});
        }
        QChartView& view = draw(ChartKind::MonthData);
        QStringList months;
        for (int month = 1; month <= 12; ++month) {
            months.append(QLocale().monthName(month, QLocale::ShortFormat));
        }
        QCOMPARE(categoryLabels(view), months);
        // Round ticks in whole numbers, grouped by thousands.
        QStringList values = valueLabels(view);
        values.removeAll(QStringLiteral("Total Megabytes"));
        QVERIFY(values.size() >= 3);
        const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(,\\d{3})*$"));
        for (const QString& value : values) {
            QVERIFY2(grouped.match(value).hasMatch(), qPrintable(values.join(QLatin1Char('|'))));
        }
        QVERIFY(values.filter(QStringLiteral(",")).size() >= 2);
    }
};

QTEST_MAIN(TestChartDrawing)
#include "tst_chartdrawing.moc"
