#include "AccountRows.h"
#include "TempProfile.h"
#include "accounts/PeriodCharges.h"
#include "storage/usagelog/UsageLog.h"

#include <QTest>

using namespace taviro;

namespace {

const QString Account = QStringLiteral("Home ISP");

SessionRow rowAt(const QDate& date, const QTime& logOn, double hours, const QString& account = Account)
{
    return accountRow(account, date, logOn, hours, hours);
}

PeriodCharges::Scope monthScope()
{
    PeriodCharges::Scope scope;
    scope.account = Account;
    scope.period = {QDate(2026, 3, 1), QDate(2026, 3, 31)};
    scope.accountWindows = {PeakWindow::between(QTime(8, 0), QTime(18, 0)),
                            PeakWindow::between(QTime(9, 0), QTime(17, 0))};
    scope.phoneWindows = {PeakWindow::between(QTime(7, 0), QTime(19, 0)),
                          PeakWindow::between(QTime(10, 0), QTime(16, 0))};
    return scope;
}

// A usage log whose every write the charges under test hear of, as the program wires them.
class ChargesRig
{
public:
    ChargesRig()
        : charges(log)
    {
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), QStringLiteral("key"));
        log.setChangeListener([this](const UsageLogChange& change) { charges.logChanged(change); });
    }

    // What reading the whole period afresh gives.
    PeriodCharges::Totals fresh(const std::optional<SessionKey>& running)
    {
        PeriodCharges reread(log);
        return reread.totals(monthScope(), running);
    }

    TempProfile profile;
    UsageLog log;
    PeriodCharges charges;
};

} // namespace

class TestPeriodCharges : public QObject
{
    Q_OBJECT

private slots:
    // Every kind of write, in the middle of the period and at its ends, while a session runs and
    // after it ends: the kept charges always equal a fresh reading of the period.
    void keptChargesFollowEveryWrite()
    {
        ChargesRig rig;
        const QDate day(2026, 3, 16);
        rig.log.addRow(rowAt(day, QTime(7, 0), 2));
        rig.log.addRow(rowAt(day, QTime(9, 0, 5), 0.5));
        rig.log.addRow(rowAt(QDate(2026, 3, 14), QTime(8, 0), 3));
        rig.log.addRow(rowAt(QDate(2026, 2, 28), QTime(8, 0), 3));
        std::optional<SessionKey> running;
        const auto expectSame = [&](const char* step) {
            const PeriodCharges::Totals kept = rig.charges.totals(monthScope(), running);
            const PeriodCharges::Totals reread = rig.fresh(running);
            if (!(kept == reread)) {
                QFAIL(qPrintable(QStringLiteral("after %1: kept %2 calls, a fresh reading %3")
                                     .arg(QLatin1StringView(step))
                                     .arg(kept.calls)
                                     .arg(reread.calls)));
            }
        };
        expectSame("the first reading");

        // A session starts after the others: its row is added, then it runs and grows.
        const SessionRow started = rowAt(day, QTime(12, 0), 0);
        rig.log.addRow(started);
        running = started.key();
        expectSame("a session start");
        SessionRow grown = started;
        grown.TotalSessionTime = 7;
        rig.log.updateRow(started.key(), grown);
        expectSame("the running row's updates");

        // A missed session entered in the middle, one in another account, one outside the period.
        rig.log.addRow(rowAt(day, QTime(9, 30, 8), 1));
        rig.log.addRow(rowAt(day, QTime(9, 30, 8).addSecs(3600 + 2), 0.25));
        rig.log.addRows(
            {rowAt(day, QTime(5, 0), 1, QStringLiteral("Other")), rowAt(QDate(2026, 4, 1), QTime(5, 0), 1)});
        expectSame("rows added in the middle");

        // A closed row rewritten: longer, moved to another day, moved to another account.
        SessionRow changed = rowAt(day, QTime(7, 0), 2.0014);
        rig.log.updateRow(changed.key(), changed);
        expectSame("a closed row made longer");
        SessionRow moved = rowAt(QDate(2026, 3, 15), QTime(23, 0), 2);
        rig.log.updateRow(changed.key(), moved);
        expectSame("a closed row moved to another day");
        rig.log.updateRow(moved.key(), rowAt(moved.Date, moved.TimeLogOn, 2, QStringLiteral("Other")));
        expectSame("a closed row moved to another account");

        // The session ends (it is no longer running) and the next one starts 3 s after it.
        running.reset();
        expectSame("the session end");
        const SessionRow next = rowAt(day, QTime(19, 0, 3), 0);
        rig.log.addRow(next);
        running = next.key();
        expectSame("the next session");

        // Old rows deleted: the whole period is read again.
        rig.log.deleteRowsBefore(QDate(2026, 3, 15));
        expectSame("rows deleted");
    }

    void countsCallsAndSecondsOfThePeriod()
    {
        ChargesRig rig;
        const QDate monday(2026, 3, 16);
        rig.log.addRow(rowAt(monday, QTime(17, 0), 2));
        rig.log.addRow(rowAt(monday, QTime(19, 0, 4), 1));
        rig.log.addRow(rowAt(QDate(2026, 3, 14), QTime(8, 0), 2));
        const PeriodCharges::Totals totals = rig.charges.totals(monthScope(), std::nullopt);
        QCOMPARE(totals.calls, 2);
        // Weekday peak, weekday off-peak, weekend peak, weekend off-peak, for the account's window.
        QCOMPARE(totals.account.seconds, (std::array<qint64, 4>{3600, 2 * 3600, 3600, 3600}));
        QCOMPARE(totals.phone.seconds, (std::array<qint64, 4>{2 * 3600, 3600, 0, 2 * 3600}));
    }
};

QTEST_GUILESS_MAIN(TestPeriodCharges)
#include "tst_periodcharges.moc"
