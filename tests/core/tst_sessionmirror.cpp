#include "TempProfile.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/settings/MirrorRecord.h"
#include "storage/settings/MirrorSettings.h"

#include <QFile>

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
        QStringList failures;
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
            } catch (const std::exception& error) {
                failures.append(QString::fromUtf8(error.what()));
            }
        }
        recording.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QCOMPARE(strangers, QStringList());
        qInfo() << seen << "readings of a marked segment";
    }

    // Names the settings cannot hold whole (a NUL, over a thousand bytes) are read back exactly,
    // so that two accounts never become one.
    void keepsEveryNameWhole_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("user");
        const QString longName = QString(100 * 1024, QLatin1Char('x'));
        QTest::newRow("NUL inside") << QStringLiteral("Home") + QChar(0) + QStringLiteral("ISP")
                                    << QStringLiteral("Bob") + QChar(0) + QStringLiteral("by");
        QTest::newRow("NUL at the end") << QStringLiteral("Home") + QChar(0) << QString();
        QTest::newRow("100 KB") << longName + QStringLiteral("a") << QStringLiteral("Zoë");
        QTest::newRow("100 KB, another end") << longName + QStringLiteral("b") << QStringLiteral("東京太郎");
    }

    void keepsEveryNameWhole()
    {
        QFETCH(QString, account);
        QFETCH(QString, user);
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("settings.db"));
        const QDateTime start(QDate(2026, 3, 14), QTime(10, 0, 0));
        {
            SettingsStore store(path);
            SessionMirror mirror(store);
            mirror.markStarted(start, account, user);
            mirror.update(0.5, 2.0, QTime(10, 30, 0), user);
        }
        SettingsStore store(path);
        const std::optional<SessionRow> row = SessionMirror(store).interruptedSession();
        QVERIFY(row);
        QCOMPARE(row->ISPName, account);
        QCOMPARE(row->User, user);
        QCOMPARE(row->TotalSessionTime, 0.5);
        QCOMPARE(row->TotalSessionData, 2.0);
    }

    // A segment whose start reached the record but not the settings (a full disk refused them) is
    // the marked one; once it ends, settings that still name it do not bring it back.
    void aSegmentOnlyTheRecordNamesIsMarked()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("settings.db"));
        SettingsStore store(path);
        MirrorRecord record(path);
        MirrorRecord::Figures figures;
        figures.date = QDate(2026, 3, 14);
        figures.timeLogOn = QTime(10, 0, 0);
        figures.hours = 0.25;
        figures.megabytes = 3;
        figures.timeLogOff = QTime(10, 15, 0);
        figures.account = QStringLiteral("Home ISP");
        figures.user = QStringLiteral("World");
        QVERIFY(record.write(figures));

        SessionMirror mirror(store);
        std::optional<SessionRow> row = mirror.interruptedSession();
        QVERIFY(row);
        QCOMPARE(row->key(), (SessionKey{figures.date, figures.timeLogOn}));
        QCOMPARE(row->ISPName, QStringLiteral("Home ISP"));
        QCOMPARE(row->TotalSessionData, 3.0);
        QCOMPARE(row->TimeLogOff, QTime(10, 15, 0));

        // The settings name an earlier segment that was never cleared from them.
        MirrorSettings settings(store);
        settings.setTimeLogOn(QTime(9, 0, 0));
        settings.setDate(figures.date);
        QCOMPARE(mirror.interruptedSession()->TimeLogOn, QTime(10, 0, 0));

        // Its end reaches the record only, the settings naming it still.
        settings.setTimeLogOn(figures.timeLogOn);
        QVERIFY(record.markEnded());
        QVERIFY(!mirror.isMarked());
        QVERIFY(!mirror.interruptedSession());
    }

    // A record left by the earlier version (figures only) is still read for the segment the
    // settings mark.
    void readsTheEarlierRecord()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("settings.db"));
        SettingsStore store(path);
        MirrorSettings settings(store);
        settings.setTimeLogOn(QTime(10, 0, 0));
        settings.setAccount(QStringLiteral("Home ISP"));
        settings.setDate(QDate(2026, 3, 14));

        // magic "TVM1", FNV-1a checksum of what follows, Julian day, log-on and log-off in
        // milliseconds, hours, megabytes, counters.
        struct
        {
            quint32 magic = 0x314d5654;
            quint32 checksum = 0;
            qint64 julianDay = QDate(2026, 3, 14).toJulianDay();
            qint32 logOnMs = 36'000'000;
            qint32 logOffMs = 36'900'000;
            double hours = 0.25;
            double megabytes = 3;
            quint64 received = 3 * 1048576;
            quint64 sent = 0;
        } earlier;
        static_assert(sizeof earlier == 56);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&earlier);
        quint32 hash = 2166136261u;
        for (size_t i = 8; i < sizeof earlier; ++i) {
            hash = (hash ^ bytes[i]) * 16777619u;
        }
        earlier.checksum = hash;
        QFile file(profile.filePath(QStringLiteral("session-mirror")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(&earlier), sizeof earlier);
        file.close();

        const std::optional<SessionRow> row = SessionMirror(store).interruptedSession();
        QVERIFY(row);
        QCOMPARE(row->ISPName, QStringLiteral("Home ISP"));
        QCOMPARE(row->TotalSessionData, 3.0);
        QCOMPARE(row->TimeLogOff, QTime(10, 15, 0));
    }
};

QTEST_GUILESS_MAIN(TestSessionMirror)
#include "tst_sessionmirror.moc"
