#include "TempProfile.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"

#include <QSet>
#include <QTest>

#include <atomic>
#include <thread>

using namespace taviro;

class TestSessionMirror : public QObject
{
    Q_OBJECT

private slots:
    // A reader beside the recording program (the command line, a test, a second start) meets the
    // marker as segments end and the next ones start; it sees a segment that was marked, or none,
    // and never fails.
    void readsBesideSegmentsThatEndAndStart()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("settings.db"));
        SettingsStore(path).writeSetting(QStringLiteral("Options"), QStringLiteral("BackupDate"), QString());

        constexpr int Segments = 60;
        const QDate day(2026, 3, 14);
        std::atomic<bool> done = false;
        std::thread recording([&] {
            SettingsStore store(path);
            SessionMirror mirror(store);
            for (int i = 0; i < Segments; ++i) {
                // Each second segment starts the next day, as a split at midnight does.
                mirror.markStarted(QDateTime(day.addDays(i % 2), QTime(10, 0, 0).addSecs(i)),
                                   QStringLiteral("Home ISP"), QStringLiteral("World"));
                mirror.clear();
            }
            done = true;
        });

        QSet<QString> marked;
        for (int i = 0; i < Segments; ++i) {
            marked.insert(QDateTime(day.addDays(i % 2), QTime(10, 0, 0).addSecs(i)).toString(Qt::ISODate));
        }
        SettingsStore store(path);
        const SessionMirror reader(store);
        int failures = 0;
        int seen = 0;
        QStringList strangers;
        while (!done) {
            try {
                if (const std::optional<SessionRow> row = reader.interruptedSession()) {
                    ++seen;
                    const QString start = QDateTime(row->Date, row->TimeLogOn).toString(Qt::ISODate);
                    if (!marked.contains(start)) {
                        strangers.append(start);
                    }
                }
            } catch (const std::exception&) {
                ++failures;
            }
        }
        recording.join();
        QCOMPARE(failures, 0);
        QCOMPARE(strangers, QStringList());
        qInfo() << seen << "readings of a marked segment";
    }
};

QTEST_GUILESS_MAIN(TestSessionMirror)
#include "tst_sessionmirror.moc"
