#include "TempUsageLog.h"
#include "storage/usagelog/UsageLogOutbox.h"

#include <QTest>

using namespace taviro;

namespace {

SessionRow rowAt(int hour, std::optional<double> megabytes = 1.0)
{
    return {QDate(2026, 12, 1),         QTime(hour, 0, 0),      0.5, megabytes, QTime(hour, 30, 0),
            QStringLiteral("Home ISP"), QStringLiteral("World")};
}

QList<qint64> numbersOf(const QList<UsageLogOutbox::Entry>& entries)
{
    QList<qint64> numbers;
    for (const UsageLogOutbox::Entry& entry : entries) {
        numbers.append(entry.number);
    }
    return numbers;
}

} // namespace

class TestUsageLogOutbox : public QObject
{
    Q_OBJECT

private slots:
    // Turned on for a log with history: every row is noted once, oldest first, then each write
    // made through the log's own connection is noted as it is stored.
    void notesTheHistoryAndEveryLaterWrite()
    {
        TempUsageLog temp;
        temp.log.addRows({rowAt(9), rowAt(8)});
        UsageLogOutbox outbox(temp.log.path(), TempUsageLog::Key);
        outbox.enable();
        outbox.enable();
        QList<UsageLogOutbox::Entry> pending = outbox.pending(10);
        QCOMPARE(pending.size(), 2);
        QCOMPARE(pending.at(0).row, rowAt(8));
        QCOMPARE(pending.at(1).row, rowAt(9));

        temp.log.addRow(rowAt(10));
        temp.log.updateRow(rowAt(8).key(), rowAt(8, 5.0));
        pending = outbox.pending(10);
        QCOMPARE(pending.size(), 3);
        // The changed row's note moved behind the new one, with the row as it is now.
        QCOMPARE(pending.at(1).row, rowAt(10));
        QCOMPARE(pending.at(2).row, rowAt(8, 5.0));
        QCOMPARE(outbox.pending(1).size(), 1);
    }

    // A row that changes while it is on its way keeps a note: the removal of what was sent takes
    // only the notes that were read, so the newer values go in the next batch.
    void aRowChangedWhileSendingIsSentAgain()
    {
        TempUsageLog temp;
        UsageLogOutbox outbox(temp.log.path(), TempUsageLog::Key);
        outbox.enable();
        temp.log.addRow(rowAt(9));
        const QList<UsageLogOutbox::Entry> sent = outbox.pending(10);
        temp.log.updateRow(rowAt(9).key(), rowAt(9, 7.0));
        outbox.remove(numbersOf(sent));
        const QList<UsageLogOutbox::Entry> left = outbox.pending(10);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().row, rowAt(9, 7.0));
        outbox.remove(numbersOf(left));
        QCOMPARE(outbox.pendingCount(), 0);
    }

    // A row deleted after it was noted leaves a note with nothing to send, and the note survives
    // closing and opening the log (a restart).
    void notesSurviveAReopenAndDeletedRowsSendNothing()
    {
        TempUsageLog temp;
        const QString path = temp.log.path();
        {
            UsageLogOutbox outbox(path, TempUsageLog::Key);
            outbox.enable();
        }
        temp.log.addRows({rowAt(8), rowAt(9)});
        temp.log.deleteRowsBefore(QDate(2026, 12, 2));
        temp.log.close();
        const std::unique_ptr<UsageLogOutbox> reader = UsageLogOutbox::openReadOnly(path, TempUsageLog::Key);
        const QList<UsageLogOutbox::Entry> pending = reader->pending(10);
        QCOMPARE(pending.size(), 2);
        QVERIFY(!pending.at(0).row && !pending.at(1).row);
        QCOMPARE(pending.at(0).key, rowAt(8).key());
    }
};

QTEST_GUILESS_MAIN(TestUsageLogOutbox)
#include "tst_usagelogoutbox.moc"
