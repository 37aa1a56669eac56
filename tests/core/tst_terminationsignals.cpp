/*
 * Checks that TerminationSignals, once installed, turns a raised SIGTERM and SIGHUP into
 * terminationRequested signals carrying each signal number, in the order raised.
 */
#include "TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace taviro;

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void turnsTerminationSignalsIntoAnEvent()
    {
        TerminationSignals termination;
        QVERIFY(termination.isInstalled());
        QSignalSpy spy(&termination, &TerminationSignals::terminationRequested);
        std::raise(SIGTERM);
        std::raise(SIGHUP);
        // QTRY_COMPARE runs the event loop while it waits, so the two emissions may arrive after
        // std::raise has returned.
        QTRY_COMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), SIGTERM);
        QCOMPARE(spy.at(1).at(0).toInt(), SIGHUP);
    }
};

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
