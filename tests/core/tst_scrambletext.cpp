#include "base/ScrambleText.h"

#include <QTest>

using namespace taviro;

class TestScrambleText : public QObject
{
    Q_OBJECT

private slots:
    void threeDigitsACharacterAndBackAgain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("name") << QStringLiteral("defineusers");
        QTest::newRow("every Latin-1 character") << [] {
            QString all;
            for (char16_t code = 0; code <= 0xff; ++code) {
                all += QChar(code);
            }
            return all;
        }();
    }

    void threeDigitsACharacterAndBackAgain()
    {
        QFETCH(QString, text);
        const QString scrambled = ScrambleText::encode(text);
        QCOMPARE(scrambled.size(), text.size() * 3);
        for (const QChar digit : scrambled) {
            QVERIFY(digit.isDigit());
        }
        QCOMPARE(ScrambleText::encode(text), scrambled);
        QCOMPARE(ScrambleText::decode(scrambled), text);
    }

    void malformedTextDecodesToNothing()
    {
        QCOMPARE(ScrambleText::decode(QStringLiteral("12")), QString());
        QCOMPARE(ScrambleText::decode(QStringLiteral("12x")), QString());
    }
};

QTEST_GUILESS_MAIN(TestScrambleText)
#include "tst_scrambletext.moc"
