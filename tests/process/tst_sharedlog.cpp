#include "HeadlessProgram.h"
#include "MirroredSegment.h"
#include "MockClockDriver.h"
#include "MonitorRig.h"
#include "PostgresCluster.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "sharedlog/PostgresConnection.h"
#include "sharedlog/SharedLogError.h"
#include "sharedlog/SharedLogSchema.h"
#include "sharedlog/SharedLogWriter.h"
#include "storage/SettingsStore.h"
#include "storage/settings/SharedLogSettings.h"
#include "storage/settings/UserPermissionSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>

using namespace taviro;

namespace {

constexpr quint64 Megabyte = 1048576;
const QString Account = QStringLiteral("Shared ISP");
const QString Key = QStringLiteral("Rb8Vq-Ge");
constexpr int ArrivalMs = 240'000;

// A row as the shared log keeps it, to compare the two sides.
struct StoredRow
{
    QString key;
    qint64 seconds = 0;
    qint64 bytes = 0;
    bool running = false;
    friend bool operator==(const StoredRow&, const StoredRow&) = default;
};

char* toString(const StoredRow& row)
{
    return qstrdup(qPrintable(QStringLiteral("%1 %2 s %3 B%4")
                                  .arg(row.key)
                                  .arg(row.seconds)
                                  .arg(row.bytes)
                                  .arg(row.running ? QStringLiteral(" running") : QString())));
}

StoredRow storedRow(const SessionRow& row)
{
    return {row.Date.toString(Qt::ISODate) + u' ' + row.TimeLogOn.toString(QStringLiteral("HH:mm:ss")),
            SharedLogWriter::seconds(row), SharedLogWriter::bytes(row), !row.TimeLogOff};
}

QList<StoredRow> storedRows(const QList<SessionRow>& rows)
{
    QList<StoredRow> stored;
    for (const SessionRow& row : rows) {
        stored.append(storedRow(row));
    }
    return stored;
}

// A machine: a profile with a simulated connection, sharing its log as `role`.
struct Machine
{
    Machine(const PostgresCluster& cluster, const QString& role, const QString& entry = Account)
        : account(entry)
    {
        SharedLogSettings shared(settings);
        shared.setConnectionString(cluster.conninfo(role));
        id = shared.machineId();
    }

    QString account;
    TempProfile folder;
    SimulatedNetwork network{folder.filePath(QStringLiteral("simulation.json")), {account}};
    SettingsStore settings{folder.filePath(QStringLiteral("settings.db"))};
    QString id;
    std::unique_ptr<HeadlessProgram> program;

    // A limit of the account that counts every machine, hanging up once passed.
    void limitAllMachines(const QString& setting, const QString& value)
    {
        settings.writeSetting(account, setting, value);
        settings.writeSetting(account, setting + QStringLiteral("Shared"), QStringLiteral("1"));
        settings.writeSetting(account, QStringLiteral("HangupIfUsed"), QStringLiteral("1"));
    }

    bool start()
    {
        program =
            std::make_unique<HeadlessProgram>(QStringLiteral(TAVIRO_BINARY), folder.path(), network.path());
        return program->start();
    }

    // Once the running segment has counted this many megabytes.
    bool counted(double megabytes)
    {
        // The mirror's record is found through the profile folder of the environment.
        qputenv("TAVIRO_HOME", folder.path().toLocal8Bit());
        return mirroredSegmentWhen(
                   settings,
                   [megabytes](const SessionRow& row) {
                       return row.TotalSessionData.value_or(0) >= megabytes - 0.01;
                   },
                   ArrivalMs)
            .has_value();
    }

    QList<StoredRow> localRows() const
    {
        UsageLog log;
        log.openReadOnly(folder.filePath(QStringLiteral("Taviro3.mdb")), Key);
        return storedRows(log.rows(LogFilter{}));
    }
};

} // namespace

class TestSharedLog : public QObject
{
    Q_OBJECT

private:
    PostgresCluster m_cluster;

    QList<StoredRow> sharedRows(const QString& machine) const
    {
        PostgresConnection admin;
        if (!admin.connect(m_cluster.conninfo())) {
            return {};
        }
        const PostgresResult result = admin.execute(
            QStringLiteral("SELECT \"Date\"::text || ' ' || \"TimeLogOn\"::text, seconds, bytes, running "
                           "FROM taviro.sessions WHERE machine = $1::uuid ORDER BY \"Date\", \"TimeLogOn\""),
            {machine});
        QList<StoredRow> rows;
        for (int row = 0; row < result.rowCount(); ++row) {
            rows.append({result.value(row, 0), result.value(row, 1).toLongLong(),
                         result.value(row, 2).toLongLong(), result.value(row, 3) == u"t"});
        }
        return rows;
    }

    // Whether the server's rows of the machine equal its own log's, both read at one moment,
    // before the wait ends. Read again for a report, the log's running row may already have
    // grown at its minute.
    bool arrivedWhole(const Machine& machine) const
    {
        QDeadlineTimer deadline(ArrivalMs);
        do {
            if (sharedRows(machine.id) == machine.localRows()) {
                return true;
            }
            QTest::qWait(250);
        } while (!deadline.hasExpired());
        return false;
    }

    // The shared figure of the account for today, as the shared figures read it.
    qint64 sharedDayBytes() const
    {
        PostgresConnection admin;
        admin.connect(m_cluster.conninfo());
        const PostgresResult result =
            admin.execute(QStringLiteral("SELECT coalesce(sum(bytes), 0) FROM taviro.sessions "
                                         "WHERE lower(\"ISPName\") = lower($1) AND \"Date\" = current_date"),
                          {Account});
        return result.value(0, 0).toLongLong();
    }

    // `taviro ARGUMENTS` on the machine's profile; its standard output.
    static QByteArray runCommand(const Machine& machine, const QStringList& arguments)
    {
        QProcess command;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVIRO_HOME"), machine.folder.path());
        command.setProcessEnvironment(environment);
        command.start(QStringLiteral(TAVIRO_BINARY), arguments);
        if (!command.waitForFinished(60'000) || command.exitCode() != 0) {
            qWarning() << command.readAllStandardError();
            return {};
        }
        return command.readAllStandardOutput();
    }

    // What `taviro status --json` tells of every machine's figures.
    static QJsonObject sharedStatus(const Machine& machine)
    {
        return QJsonDocument::fromJson(
                   runCommand(machine, {QStringLiteral("status"), QStringLiteral("--json")}))
            .object()
            .value(QStringLiteral("shared"))
            .toObject();
    }

    static qint64 sharedFigure(const QJsonObject& shared, const QString& of, const QString& period)
    {
        return qint64(
            shared.value(of).toObject().value(period).toObject().value(QStringLiteral("bytes")).toDouble());
    }

    // What the schema's check says to this connection; empty when it accepts the tables.
    static QString schemaRefusal(PostgresConnection& server)
    {
        try {
            SharedLogSchema::ensure(server);
        } catch (const SharedLogError& error) {
            return error.message();
        }
        return {};
    }

    static qint64 bytesOf(const QList<StoredRow>& rows)
    {
        qint64 sum = 0;
        for (const StoredRow& row : rows) {
            sum += row.bytes;
        }
        return sum;
    }

private slots:
    void initTestCase()
    {
        if (!m_cluster.start()) {
            QSKIP(qPrintable(m_cluster.skipReason()));
        }
        QVERIFY(m_cluster.addRecorderRoles(
            {QStringLiteral("machine_a"), QStringLiteral("machine_b"), QStringLiteral("machine_c")}));
        // The administrator makes the tables once, with the program's own definition.
        PostgresConnection owner;
        QVERIFY2(owner.connect(m_cluster.conninfo()), qPrintable(owner.errorMessage()));
        SharedLogSchema::ensure(owner);
    }

    void twoRecordersSendEachRowOnceAndTheDayFigureIsTheirSum()
    {
        Machine a(m_cluster, QStringLiteral("machine_a"));
        Machine b(m_cluster, QStringLiteral("machine_b"));
        QVERIFY(a.id != b.id);
        a.network.connect(Account, 3 * Megabyte, 0);
        b.network.connect(Account, 5 * Megabyte, 0);
        QVERIFY(a.start());
        QVERIFY(b.start());
        QTRY_VERIFY_WITH_TIMEOUT(sharedRows(a.id).size() == 1 && sharedRows(b.id).size() == 1, ArrivalMs);
        a.network.setCounters(7 * Megabyte, Megabyte);
        b.network.setCounters(9 * Megabyte, 2 * Megabyte);
        QVERIFY(a.counted(4) && b.counted(4));
        // A session that ends and another that starts while both run.
        a.network.disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(a.localRows().size() == 1 && !a.localRows().first().running, ArrivalMs);
        a.network.connect(Account, 7 * Megabyte, Megabyte);
        QTRY_COMPARE_WITH_TIMEOUT(sharedRows(a.id).size(), 2, ArrivalMs);
        QCOMPARE(a.program->endWith(SIGTERM), 0);
        QCOMPARE(b.program->endWith(SIGTERM), 0);
        QVERIFY2(!a.program->output().contains(QStringLiteral("cannot")), qPrintable(a.program->output()));

        const QList<StoredRow> localA = a.localRows();
        const QList<StoredRow> localB = b.localRows();
        QCOMPARE(localA.size(), 2);
        QCOMPARE(localB.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(sharedRows(a.id), localA, ArrivalMs);
        QCOMPARE(sharedRows(b.id), localB);
        QCOMPARE(sharedDayBytes(), bytesOf(localA) + bytesOf(localB));
        QVERIFY(bytesOf(localA) > 0 && bytesOf(localB) > 0);

        // The command line of either machine reads the same figures and every row.
        const QJsonObject totals =
            QJsonDocument::fromJson(runCommand(b, {QStringLiteral("totals"), QStringLiteral("--shared"),
                                                   QStringLiteral("--json")}))
                .object();
        const QJsonArray accounts = totals.value(QStringLiteral("accounts")).toArray();
        QCOMPARE(accounts.size(), 1);
        const QJsonObject today = accounts.first().toObject().value(QStringLiteral("today")).toObject();
        QCOMPARE(qint64(today.value(QStringLiteral("bytes")).toDouble()), bytesOf(localA) + bytesOf(localB));
        const QList<QByteArray> csv =
            runCommand(a, {QStringLiteral("log"), QStringLiteral("--shared"), QStringLiteral("--csv")})
                .trimmed()
                .split('\n');
        QCOMPARE(csv.size(), 1 + localA.size() + localB.size());
        // Each row names its machine.
        QVERIFY2(csv.first().trimmed().endsWith(",machine"), csv.first().constData());
        const auto rowsOf = [&csv](const QString& machine) {
            return std::count_if(csv.cbegin(), csv.cend(), [&machine](const QByteArray& line) {
                return line.trimmed().endsWith(QByteArray(QByteArray(",") + machine.toUtf8()));
            });
        };
        QCOMPARE(rowsOf(a.id), localA.size());
        QCOMPARE(rowsOf(b.id), localB.size());
    }

    // The program with a window records through the same core: it sends its own rows while it
    // records, and what the log loses (old records removed, a session's key edited) the server
    // loses too.
    void theProgramSendsItsRowsAndTheirRemovals()
    {
        MonitorRig rig;
        SharedLogSettings shared(*rig.settings);
        shared.setConnectionString(m_cluster.conninfo(QStringLiteral("machine_c")));
        const QString machine = shared.machineId();
        const SessionRow old{QDate(2025, 6, 1), QTime(8, 0, 0),      0.5,      3.0,
                             QTime(8, 30, 0),   MonitorRig::Account, QString()};
        rig.log().addRow(old);
        rig.app().startMonitoring();
        // The test moves the clock and ticks itself.
        rig.app().monitor().stop();
        rig.network.connect(MonitorRig::Account, 2 * Megabyte, 0);
        rig.tickFor(3);
        rig.network.setCounters(5 * Megabyte, 0);
        rig.tickFor(90);
        rig.network.disconnect();
        rig.tickAfter();
        const auto arrived = [&] {
            QDeadlineTimer deadline(ArrivalMs);
            do {
                if (sharedRows(machine) == storedRows(rig.log().rows(LogFilter{}))) {
                    return true;
                }
                QTest::qWait(250);
            } while (!deadline.hasExpired());
            return false;
        };
        QCOMPARE(rig.log().rows(LogFilter{}).size(), 2);
        QVERIFY2(arrived(), "the program's rows did not arrive whole");

        const SessionRow session = rig.log().rows(LogFilter{}).last();
        SessionRow moved = session;
        moved.TimeLogOn = session.TimeLogOn.addSecs(-60);
        QVERIFY(rig.log().updateRow(session.key(), moved));
        QCOMPARE(rig.log().deleteRowsBefore(QDate(2026, 1, 1)), 1);
        QVERIFY2(arrived(), "the removed and the moved rows were not carried to the server");
        QCOMPARE(sharedRows(machine), (QList<StoredRow>{storedRow(moved)}));

        // A backup restored over the log: a row added since goes from the log without a note of
        // its own, and from the server too.
        rig.app().databaseCommands().backupNow();
        const SessionRow later{QDate(2026, 3, 14), QTime(11, 0, 0),     0.25,     1.0,
                               QTime(11, 15, 0),   MonitorRig::Account, QString()};
        rig.log().addRow(later);
        QVERIFY2(arrived(), "the row added after the backup did not arrive");
        rig.prompts.queueFile(DatabaseBackup::backupPathFor(rig.log().path()));
        rig.prompts.queueAnswer(MessageAnswer::Ok);
        rig.app().databaseCommands().restoreBackup();
        QCOMPARE(rig.log().rows(LogFilter{}).size(), 1);
        QVERIFY2(arrived(), "the restored log and the server differ");
        // Ended as the program ends: the sender lets go of the log before it is closed.
        rig.shutDown();
        QVERIFY(!rig.log().isOpen());
    }

    // The server goes away while both record and their rows change; once it is back everything
    // arrives once.
    void anOutageLosesAndDoublesNothing()
    {
        Machine a(m_cluster, QStringLiteral("machine_a"));
        Machine b(m_cluster, QStringLiteral("machine_b"));
        a.network.connect(Account, Megabyte, 0);
        b.network.connect(Account, 2 * Megabyte, 0);
        QVERIFY(a.start());
        QVERIFY(b.start());
        QTRY_VERIFY_WITH_TIMEOUT(sharedRows(a.id).size() == 1 && sharedRows(b.id).size() == 1, ArrivalMs);

        QVERIFY(m_cluster.stop());
        a.network.setCounters(4 * Megabyte, 0);
        b.network.setCounters(6 * Megabyte, 0);
        QVERIFY(a.counted(3) && b.counted(4));
        a.network.disconnect();
        b.network.disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(!a.localRows().first().running && !b.localRows().first().running, ArrivalMs);
        a.network.connect(Account, 4 * Megabyte, 0);
        b.network.connect(Account, 6 * Megabyte, 0);
        QTRY_VERIFY_WITH_TIMEOUT(a.localRows().size() == 2 && b.localRows().size() == 2, ArrivalMs);
        // Long enough for the waits between tries to grow.
        QTest::qWait(60'000);
        QVERIFY(m_cluster.start());

        QVERIFY2(arrivedWhole(a), "machine a's rows did not arrive whole");
        QVERIFY2(arrivedWhole(b), "machine b's rows did not arrive whole");
        QVERIFY2(a.program->waitForOutput(QStringLiteral("The shared log is reached again.")),
                 qPrintable(a.program->output()));
        QCOMPARE(a.program->endWith(SIGTERM), 0);
        QCOMPARE(b.program->endWith(SIGTERM), 0);
        QVERIFY2(arrivedWhole(a), "machine a's rows did not arrive whole");
        QVERIFY2(arrivedWhole(b), "machine b's rows did not arrive whole");
    }

    // Killed right after its row reached the server: the restart's recovery writes the row again
    // and sends it again, which replaces it rather than adding one.
    void aRecorderKilledAfterASendDoublesNothing()
    {
        Machine c(m_cluster, QStringLiteral("machine_c"));
        c.network.connect(Account, 2 * Megabyte, 0);
        QVERIFY(c.start());
        QTRY_COMPARE_WITH_TIMEOUT(sharedRows(c.id).size(), 1, ArrivalMs);
        c.network.setCounters(3 * Megabyte, 0);
        QVERIFY(c.counted(1));
        c.program->kill();
        QVERIFY(c.start());
        // Up again once it has closed the session that ends now.
        c.network.disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(!c.localRows().isEmpty() && !c.localRows().last().running, ArrivalMs);
        QVERIFY2(c.program->endWith(SIGTERM) == 0, qPrintable(c.program->output()));
        QVERIFY2(arrivedWhole(c), "machine c's rows did not arrive whole");
    }

    // Each machine shows the account's figures on both, and keeps them, marked stale with their
    // age, while the server is away.
    void theStatusTellsEveryMachinesFiguresAndTheirAge()
    {
        Machine a(m_cluster, QStringLiteral("machine_a"), QStringLiteral("Family Plan"));
        Machine b(m_cluster, QStringLiteral("machine_b"), QStringLiteral("Family Plan"));
        a.network.connect(a.account, 0, 0);
        b.network.connect(b.account, 0, 0);
        QVERIFY(a.start());
        QVERIFY(b.start());
        // Both sessions have started (their first rows are on the server) before data flows.
        QTRY_VERIFY_WITH_TIMEOUT(sharedRows(a.id).size() == 1 && sharedRows(b.id).size() == 1, ArrivalMs);
        a.network.setCounters(2 * Megabyte, 0);
        b.network.setCounters(3 * Megabyte, 0);
        QVERIFY(a.counted(2) && b.counted(3));
        // B's running row reaches the server with its next minute's store.
        QTRY_VERIFY_WITH_TIMEOUT(sharedFigure(sharedStatus(a), QStringLiteral("account"),
                                              QStringLiteral("today")) == qint64(5 * Megabyte),
                                 ArrivalMs);
        QJsonObject shared = sharedStatus(a);
        QCOMPARE(shared.value(QStringLiteral("stale")).toBool(), false);
        QCOMPARE(shared.value(QStringLiteral("account")).toObject().value(QStringLiteral("name")).toString(),
                 a.account);
        QCOMPARE(sharedFigure(shared, QStringLiteral("account"), QStringLiteral("session")),
                 qint64(5 * Megabyte));
        QCOMPARE(sharedFigure(shared, QStringLiteral("account"), QStringLiteral("total")),
                 qint64(5 * Megabyte));

        QVERIFY(m_cluster.stop());
        QTRY_VERIFY_WITH_TIMEOUT(sharedStatus(a).value(QStringLiteral("stale")).toBool(), ArrivalMs);
        QTRY_VERIFY_WITH_TIMEOUT(sharedStatus(a).value(QStringLiteral("ageSeconds")).toInteger() >= 5,
                                 ArrivalMs);
        shared = sharedStatus(a);
        QVERIFY(!shared.value(QStringLiteral("problem")).toString().isEmpty());
        // This machine's own figure plus the other's last known.
        QCOMPARE(sharedFigure(shared, QStringLiteral("account"), QStringLiteral("today")),
                 qint64(5 * Megabyte));
        QVERIFY(m_cluster.start());
        QTRY_VERIFY_WITH_TIMEOUT(!sharedStatus(a).value(QStringLiteral("stale")).toBool(), ArrivalMs);
        QCOMPARE(a.program->endWith(SIGTERM), 0);
        QCOMPARE(b.program->endWith(SIGTERM), 0);
    }

    // Each machine stays under the daily limit alone; together they pass it, and both hang up.
    void aSharedDailyLimitHangsUpEveryMachineOnceTheirSumPassesIt()
    {
        Machine a(m_cluster, QStringLiteral("machine_a"), QStringLiteral("Lab Plan"));
        Machine b(m_cluster, QStringLiteral("machine_b"), QStringLiteral("Lab Plan"));
        a.limitAllMachines(QStringLiteral("1LimitData"), QStringLiteral("10"));
        b.limitAllMachines(QStringLiteral("1LimitData"), QStringLiteral("10"));
        a.network.connect(a.account, 0, 0);
        b.network.connect(b.account, 0, 0);
        QVERIFY(a.start());
        QVERIFY(b.start());
        QTRY_VERIFY_WITH_TIMEOUT(sharedRows(a.id).size() == 1 && sharedRows(b.id).size() == 1, ArrivalMs);
        a.network.setCounters(6 * Megabyte, 0);
        QVERIFY(a.counted(6));
        // Alone over none: A's row reaches the server and A stays up.
        QTRY_VERIFY_WITH_TIMEOUT(
            !sharedRows(a.id).isEmpty() && sharedRows(a.id).first().bytes == qint64(6 * Megabyte), ArrivalMs);
        QVERIFY(a.network.fileShowsConnected() && b.network.fileShowsConnected());
        b.network.setCounters(6 * Megabyte, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!a.network.fileShowsConnected() && !b.network.fileShowsConnected(),
                                 ArrivalMs);
        QVERIFY2(a.program->output().contains(QStringLiteral("limit on all machines; hanging up")),
                 qPrintable(a.program->output()));
        QCOMPARE(a.program->endWith(SIGTERM), 0);
        QCOMPARE(b.program->endWith(SIGTERM), 0);
    }

    // A user's daily limit that counts every machine: John's use here plus his use on another
    // machine (its rows as that machine's role sends them) passes it, and the line is hung up;
    // his use here alone and the other's alone stay under it.
    void aUsersLimitOnAllMachinesHangsUpOnceTheSumPassesIt()
    {
        MonitorRig rig;
        const QString user = QStringLiteral("John");
        SharedLogSettings(*rig.settings).setConnectionString(m_cluster.conninfo(QStringLiteral("machine_a")));
        rig.app().supervision().setUsersEnabled(true);
        UserPermissions permissions;
        permissions.usageLimit = 10;
        permissions.unit = UserPermissions::LimitUnit::Megabytes;
        permissions.countsAllMachines = true;
        QVERIFY(UserPermissionSettings(*rig.settings, user).write(permissions));
        rig.app().sessionLogin().logIn(user, false);

        PostgresConnection other;
        QVERIFY(other.connect(m_cluster.conninfo(QStringLiteral("machine_b"))));
        SharedLogWriter otherMachine(other, QStringLiteral("0d5c3f7e-2b1a-4c6d-8e9f-a0b1c2d3e4f5"));
        otherMachine.registerMachine();
        const QDate today = rig.clock.now().date();
        otherMachine.send(
            {SessionRow{today, QTime(7, 0, 0), 0.5, 6.0, QTime(7, 30, 0), MonitorRig::Account, user}});

        rig.app().startMonitoring();
        rig.app().monitor().stop();
        rig.network.connect(MonitorRig::Account, 0, 0);
        rig.tickFor(3);
        QTRY_COMPARE_WITH_TIMEOUT(
            rig.app().sharedFigures().otherUserNumber(UsagePeriod::Daily, UsageKind::Data), 6.0, ArrivalMs);
        rig.network.setCounters(3 * Megabyte, 0);
        rig.tickFor(10);
        QVERIFY(rig.app().monitor().isOnline());
        QCOMPARE(rig.prompts.limitRequests().size(), 0);

        rig.prompts.queueLimitAnswer(UsageLimitAnswer::Disconnect);
        rig.network.setCounters(5 * Megabyte, 0);
        {
            // The hang-up waits on the clock.
            MockClockDriver driver(rig.clock);
            driver.start();
            rig.tickFor(10);
        }
        QCOMPARE(rig.prompts.limitRequests().size(), 1);
        QVERIFY2(rig.prompts.limitRequests().first().message.startsWith(user),
                 qPrintable(rig.prompts.limitRequests().first().message));
        rig.tickAfter();
        QVERIFY(!rig.app().monitor().isOnline());
        rig.shutDown();
    }

    void aMachinesRoleCannotChangeAnotherMachinesRows()
    {
        const QString owned = QStringLiteral("6b0e8a55-1f7e-4d2f-9d8e-2a1c1e0f0a01");
        PostgresConnection a;
        QVERIFY(a.connect(m_cluster.conninfo(QStringLiteral("machine_a"))));
        SharedLogWriter writerA(a, owned);
        writerA.registerMachine();
        const SessionRow row{QDate(2026, 5, 1), QTime(9, 0, 0), 1.0,      10.0,
                             QTime(10, 0, 0),   Account,        QString()};
        writerA.send({row});

        PostgresConnection b;
        QVERIFY(b.connect(m_cluster.conninfo(QStringLiteral("machine_b"))));
        // Read by all, for the shared figures.
        QCOMPARE(b.execute(QStringLiteral("SELECT count(*) FROM taviro.sessions WHERE machine = $1::uuid"),
                           {owned})
                     .value(0, 0),
                 QStringLiteral("1"));
        const PostgresResult update = b.execute(
            QStringLiteral("UPDATE taviro.sessions SET bytes = 0 WHERE machine = $1::uuid"), {owned});
        QVERIFY2(!update.isOk() || update.affectedRows() == 0, qPrintable(update.errorMessage()));
        const PostgresResult removal =
            b.execute(QStringLiteral("DELETE FROM taviro.sessions WHERE machine = $1::uuid"), {owned});
        QVERIFY2(removal.isOk() && removal.affectedRows() == 0, qPrintable(removal.errorMessage()));
        QVERIFY(!b.execute(QStringLiteral(
                               "UPDATE taviro.machines SET owner = current_user WHERE machine = $1::uuid"),
                           {owned})
                     .isOk());
        // Its own writer with that machine's id is refused, and so is a changed row sent as a retry.
        SharedLogWriter writerB(b, owned);
        QVERIFY_THROWS_EXCEPTION(SharedLogError, writerB.registerMachine());
        SessionRow changed = row;
        changed.TotalSessionData = 0.0;
        QVERIFY_THROWS_EXCEPTION(SharedLogError, writerB.send({changed}));
        // Its removal of that machine's row, as its sender would send it, removes nothing.
        writerB.send({}, {row.key()});
        QCOMPARE(sharedRows(owned), (QList<StoredRow>{{QStringLiteral("2026-05-01 09:00:00"), 3600,
                                                       10 * qint64(Megabyte), false}}));
        // Its own role removes it.
        writerA.send({}, {row.key()});
        QCOMPARE(sharedRows(owned), QList<StoredRow>{});
    }

    // Tables of version 1 are brought up to date once, by a role that may; a recorder's role may
    // not, and says so.
    void version1TablesAreMigratedOnce()
    {
        const QString toVersion1 = QStringLiteral(
            "DROP POLICY sessions_remove ON taviro.sessions; REVOKE DELETE ON taviro.sessions FROM "
            "taviro_recorder; UPDATE taviro.schema_version SET version = 1");
        QVERIFY(m_cluster.runAsAdmin(toVersion1));
        PostgresConnection a;
        QVERIFY(a.connect(m_cluster.conninfo(QStringLiteral("machine_a"))));
        const QString message = schemaRefusal(a);
        QVERIFY2(message.contains(QStringLiteral("version 1")), qPrintable(message));
        PostgresConnection owner;
        QVERIFY(owner.connect(m_cluster.conninfo()));
        SharedLogSchema::ensure(owner);
        SharedLogSchema::ensure(owner);
        QCOMPARE(
            owner.execute(QStringLiteral("SELECT string_agg(version::text, ',') FROM taviro.schema_version"))
                .value(0, 0),
            QString::number(SharedLogSchema::Version));
        SharedLogSchema::ensure(a);
    }

    void aNewerSchemaIsRefusedWithAMessage()
    {
        QVERIFY(m_cluster.runAsAdmin(QStringLiteral("INSERT INTO taviro.schema_version VALUES (3)")));
        PostgresConnection a;
        QVERIFY(a.connect(m_cluster.conninfo(QStringLiteral("machine_a"))));
        const QString message = schemaRefusal(a);
        QVERIFY(m_cluster.runAsAdmin(QStringLiteral("DELETE FROM taviro.schema_version WHERE version = 3")));
        QVERIFY2(message.contains(QStringLiteral("version 3")), qPrintable(message));
        SharedLogSchema::ensure(a);
    }

    // The recorder keeps no password: a connection string with one is refused and nothing is stored.
    void aConnectionStringWithAPasswordIsRefused()
    {
        TempProfile folder;
        QProcess recorder;
        recorder.start(
            QStringLiteral(TAVIRO_BINARY),
            {QStringLiteral("--headless"), QStringLiteral("--shared-log"),
             m_cluster.conninfo(QStringLiteral("machine_a")) + QStringLiteral(" password=secret")});
        QVERIFY(recorder.waitForFinished(30'000));
        QCOMPARE(recorder.exitCode(), 2);
        QVERIFY(QString::fromLocal8Bit(recorder.readAllStandardError()).contains(QStringLiteral("password")));
        SettingsStore settings(folder.filePath(QStringLiteral("settings.db")));
        QCOMPARE(SharedLogSettings(settings).connectionString(), QString());
    }
};

QTEST_GUILESS_MAIN(TestSharedLog)
#include "tst_sharedlog.moc"
