#include "TempUsageLog.h"
#include "storage/SqliteConnection.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogOutbox.h"
#include "storage/usagelog/UsageLogRestore.h"

#include <QFile>
#include <QTest>

#include <algorithm>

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

    // Once sent, a row deleted or moved to another key is noted again under the key it had, with
    // no row there: the server's copy is to be removed. An outbox made before these notes existed
    // gets them when it is enabled again.
    void notesDeletionsAndKeyEdits()
    {
        TempUsageLog temp;
        temp.log.addRows({rowAt(8), rowAt(9), rowAt(10)});
        UsageLogOutbox outbox(temp.log.path(), TempUsageLog::Key);
        outbox.enable();
        QVERIFY(
            UsageLogConnection::Open(temp.log.path(), TempUsageLog::Key)
                ->exec(QStringLiteral("DROP TRIGGER SharedOutboxDelete; DROP TRIGGER SharedOutboxKeyEdit")));
        outbox.enable();
        outbox.remove(numbersOf(outbox.pending(10)));

        SessionRow moved = rowAt(9);
        moved.TimeLogOn = QTime(9, 5, 0);
        QVERIFY(temp.log.updateRow(rowAt(9).key(), moved));
        QCOMPARE(temp.log.deleteRowsBefore(QDate(2026, 12, 2)), 3);
        const QList<UsageLogOutbox::Entry> pending = outbox.pending(10);
        QList<SessionKey> keys;
        for (const UsageLogOutbox::Entry& entry : pending) {
            QVERIFY(!entry.row);
            keys.append(entry.key);
        }
        std::sort(keys.begin(), keys.end(),
                  [](const SessionKey& a, const SessionKey& b) { return a.TimeLogOn < b.TimeLogOn; });
        QCOMPARE(keys, (QList<SessionKey>{rowAt(8).key(), rowAt(9).key(), moved.key(), rowAt(10).key()}));
    }

    // A backup restored over a shared log asks for the whole log to be compared with the server
    // (its rows may have gone without notes); a backup of a log never shared stays without one.
    void aRestoredLogAsksForAWholeComparison()
    {
        TempUsageLog temp;
        const QString path = temp.log.path();
        temp.log.addRow(rowAt(8));
        const QString unshared = temp.profile.filePath(QStringLiteral("unshared.bak"));
        QVERIFY(QFile::rename(DatabaseBackup::backupDatabase(temp.log), unshared));
        UsageLogOutbox(path, TempUsageLog::Key).enable();
        const QString shared = DatabaseBackup::backupDatabase(temp.log);
        temp.log.close();

        UsageLogRestore::restore(shared, TempUsageLog::Key, path);
        UsageLogOutbox outbox(path, TempUsageLog::Key);
        QList<UsageLogOutbox::Entry> pending = outbox.pending(10);
        QCOMPARE(pending.size(), 2);
        QVERIFY(!pending.first().wholeLog);
        QVERIFY(pending.last().wholeLog && !pending.last().row);
        // The comparison notes every row again, behind itself.
        outbox.noteEveryRow();
        pending = outbox.pending(10);
        QCOMPARE(pending.size(), 2);
        QVERIFY(pending.first().wholeLog);
        QCOMPARE(pending.last().row, rowAt(8));
        QCOMPARE(outbox.keys(), QList<SessionKey>{rowAt(8).key()});

        UsageLogRestore::restore(unshared, TempUsageLog::Key, unshared + QStringLiteral(".log"));
        QVERIFY(!UsageLogConnection::Open(unshared + QStringLiteral(".log"), TempUsageLog::Key)
                     ->exec(QStringLiteral("SELECT 1 FROM SharedOutbox")));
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
