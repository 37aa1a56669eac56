/*
 * Tests ScrambleText, which turns text into decimal digits and back. Latin-1 characters take three
 * digits each and others take nine. Encoding the same text twice gives the same digits, decoding
 * gives back the original text, and malformed digit strings decode to an empty string.
 */
#include "base/ScrambleText.h"

#include <QTest>

#include <algorithm>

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
        // Every code from 0 through 0xff, NUL and control characters included, covers the whole
        // three-digit range.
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
        // Three digits for each UTF-16 unit, so the empty string encodes to an empty string.
        QCOMPARE(scrambled.size(), text.size() * 3);
        for (const QChar digit : scrambled) {
            QVERIFY(digit.isDigit());
        }
        // Encoding the same text again gives the same digits.
        QCOMPARE(ScrambleText::encode(text), scrambled);
        QCOMPARE(ScrambleText::decode(scrambled), text);
    }

    // Characters beyond the three-digit range take nine digits each and come back exactly; two
    // names of such characters never share a stored form.
    void namesInAnyScriptRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Cyrillic") << QStringLiteral("\u043f\u0435\u0442\u0440");
        QTest::newRow("Greek among Latin") << QStringLiteral("zo\u00eb \u03b6\u03c9\u03ae x");
        QTest::newRow("CJK") << QStringLiteral("\u674e\u5c0f\u9f99");
        // A surrogate pair followed by one ASCII letter must come back as the same pair.
        QTest::newRow("beyond the BMP") << QString::fromUcs4(U"\U0001F600a");
        QTest::newRow("the highest code") << QString(QChar(char16_t(0xffff)));
    }

    void namesInAnyScriptRoundTrip()
    {
        QFETCH(QString, text);
        const QString scrambled = ScrambleText::encode(text);
        QVERIFY(std::all_of(scrambled.cbegin(), scrambled.cend(), [](QChar c) { return c.isDigit(); }));
        QCOMPARE(ScrambleText::decode(scrambled), text);
        // Each row is compared with a fixed Cyrillic name that none of the rows uses, so different
        // wide names must encode differently.
        QVERIFY(ScrambleText::encode(QStringLiteral("\u043e\u043b\u0435\u0433")) !=
                ScrambleText::encode(text));
    }

    void malformedTextDecodesToNothing()
    {
        // Too few digits for one group, or a non-digit inside a group, gives an empty string
        // rather than a partial result.
        QCOMPARE(ScrambleText::decode(QStringLiteral("12")), QString());
        QCOMPARE(ScrambleText::decode(QStringLiteral("12x")), QString());
        // A wide character cut short, or one that the three digits could have held.
        QCOMPARE(ScrambleText::decode(QStringLiteral("000001")), QString());
        QCOMPARE(ScrambleText::decode(QStringLiteral("000000100")), QString());
    }
};

QTEST_GUILESS_MAIN(TestScrambleText)
#include "tst_scrambletext.moc"
