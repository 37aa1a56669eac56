/*
 * Checks that kernel interface names turn into display text and back without loss. Each data row
 * gives raw bytes and the matching text, and the test converts in both directions, so every
 * mapping must be exact both ways. Valid UTF-8 becomes the same characters. A stray byte, a cut or
 * overlong sequence, an encoded surrogate or a control byte becomes a backslash, an x and two
 * lowercase hex digits.
 */
#include "net/KernelName.h"

#include <QTest>

using namespace taviro;

// Interface names as bytes and as the text the program stores and shows.
class TestKernelName : public QObject
{
    Q_OBJECT

private slots:
    void namesBecomeReadableTextAndBack_data()
    {
        QTest::addColumn<QByteArray>("kernel");
        QTest::addColumn<QString>("text");

        QTest::newRow("plain") << QByteArray("eth0") << QStringLiteral("eth0");
        QTest::newRow("UTF-8") << QByteArray("wlan-caf\xc3\xa9") << QStringLiteral("wlan-caf\u00e9");
        QTest::newRow("four-byte character")
            << QByteArray("tv\xf0\x9f\x93\xb6") << QStringLiteral("tv\U0001F4F6");
        QTest::newRow("stray byte") << QByteArray("tv\xff"
                                                  "A")
                                    << QStringLiteral("tv\\xffA");
        QTest::newRow("cut sequence") << QByteArray("tv\xc3") << QStringLiteral("tv\\xc3");
        QTest::newRow("overlong form") << QByteArray("\xc0\xafx") << QStringLiteral("\\xc0\\xafx");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\\xed\\xa0\\x80");
        QTest::newRow("control character") << QByteArray("a\x01"
                                                         "b")
                                           << QStringLiteral("a\\x01b");
        // A backslash is escaped too, or "\xff" in a name could not be told from the byte.
        QTest::newRow("backslash") << QByteArray("a\\xffb") << QStringLiteral("a\\x5cxffb");
    }

    void namesBecomeReadableTextAndBack()
    {
        QFETCH(QByteArray, kernel);
        QFETCH(QString, text);
        // Both directions are checked against the same pair, so toKernel must undo every escape
        // that fromKernel writes, the escaped backslash included.
        QCOMPARE(KernelName::fromKernel(kernel), text);
        QCOMPARE(KernelName::toKernel(text), kernel);
    }
};

QTEST_GUILESS_MAIN(TestKernelName)
#include "tst_kernelname.moc"
