#include "cli/DisplayWidth.h"
#include "cli/TableOutput.h"

#include <QTest>

using namespace taviro;
using namespace Qt::StringLiterals;

// The tables for people line up in a terminal whatever the alphabet of the names.
class TestTableOutput : public QObject
{
    Q_OBJECT

private slots:
    void displayWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("ASCII") << u"Home ISP"_s << 8;
        QTest::newRow("kana and kanji") << u"日本テレコム"_s << 12;
        QTest::newRow("Hangul") << u"한국"_s << 4;
        QTest::newRow("full-width Latin") << u"ＡＢ"_s << 4;
        QTest::newRow("combining accent") << u"Cafe\u0301"_s << 4;
        QTest::newRow("accented, composed") << u"Café Wi-Fi"_s << 10;
        QTest::newRow("emoji beyond the BMP") << u"📶 Net"_s << 6;
    }

    void displayWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QCOMPARE(taviro::displayWidth(text), width);
    }

    // Every column after a wide name starts at the same terminal column on each line.
    void columnsAlignByDisplayWidth()
    {
        const QList<QStringList> rows{{u"Account"_s, u"Today"_s},
                                      {u"日本テレコム"_s, u"1:00:00"_s},
                                      {u"Home ISP"_s, u"0:10:00"_s},
                                      {u"Cafe\u0301"_s, u"0:01:00"_s}};
        QList<int> widths;
        const QStringList lines = TableOutput::aligned(rows, widths).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), rows.size());
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QString& line = lines[index];
            const qsizetype second = line.lastIndexOf(rows[index][1]);
            QCOMPARE(taviro::displayWidth(line.left(second)), 14);
        }
        // A later block keeps the columns of the earlier one, and widens them only as it must.
        const QString next = TableOutput::aligned({{u"A"_s, u"0:00:01"_s}}, widths);
        QCOMPARE(next, u"A" + QString(13, u' ') + u"0:00:01\n");
    }
};

QTEST_GUILESS_MAIN(TestTableOutput)
#include "tst_tableoutput.moc"
