#include "net/CounterContinuity.h"

#include <QTest>

using namespace taviro;

// One counter that only moves forwards for as long as a connection lasts, whatever its devices do.
class TestCounterContinuity : public QObject
{
    Q_OBJECT

private slots:
    void aMoveToAnotherDeviceGoesOnFromTheLastValue_data()
    {
        QTest::addColumn<quint64>("newDeviceRaw"); // what the new device has counted already
        QTest::newRow("a quieter device") << quint64(100);
        QTest::newRow("a busier device") << quint64(50'000'000);
        QTest::newRow("a fresh device") << quint64(0);
    }

    void aMoveToAnotherDeviceGoesOnFromTheLastValue()
    {
        QFETCH(quint64, newDeviceRaw);
        CounterContinuity counter;
        QCOMPARE(counter.report({quint64(1000), {QStringLiteral("wlan0")}}), quint64(1000));
        QCOMPARE(counter.report({quint64(5000), {QStringLiteral("wlan0")}}), quint64(5000));
        // The connection moves: the new device's earlier traffic is not the session's.
        QCOMPARE(counter.report({quint64(newDeviceRaw), {QStringLiteral("eth0")}}), quint64(5000));
        QCOMPARE(counter.report({quint64(newDeviceRaw + 700), {QStringLiteral("eth0")}}), quint64(5700));
        // A recreated device counts from zero again; the total still only grows.
        QCOMPARE(counter.report({quint64(10), {QStringLiteral("eth0")}}), quint64(5710));
        counter.reset();
        QCOMPARE(counter.report({quint64(42), {QStringLiteral("ppp0")}}), quint64(42));
    }
};

QTEST_GUILESS_MAIN(TestCounterContinuity)
#include "tst_countercontinuity.moc"
