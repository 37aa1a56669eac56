/*
 * Runs the taviro and taviro-recorder programs as separate processes, with arguments that must be
 * answered or refused before any profile is touched. Each data row gives the program, its
 * arguments, the expected exit status, and texts that must and must not appear. answersAndRefusals
 * runs one row with TAVIRO_HOME pointing at a folder that does not exist yet, and then checks that
 * it still does not exist. Rows that exit with 0 are checked on standard output and all others on
 * standard error; rows that exit with 2 must print exactly two lines of error and no output.
 */
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What one run left behind. exitStatus stays -1 when the program timed out or crashed, so such a
// run never matches an expected status.
struct Run
{
    int exitStatus = -1;
    QString output;
    QString errors;
};

// With TAVIRO_HOME at `home`, without any display.
Run runProgram(const QString& program, const QStringList& arguments, const QString& home)
{
    // Removing the display variables, including any platform the test itself was given, means the
    // program cannot open a window; the rows that expect status 1 depend on this.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TAVIRO_HOME"_s, home);
    for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s}) {
        environment.remove(name);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    // A program that hangs is killed after a minute, and the wait after the kill reaps it before
    // the QProcess is destroyed.
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash (Qt's abort without a display) is no exit status at all.
    run.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString recorderBinary()
{
    // The recorder is looked for in the same folder as the binary named by TAVIRO_BINARY.
    return QFileInfo(QStringLiteral(TAVIRO_BINARY)).dir().filePath(u"taviro-recorder"_s);
}

} // namespace

// What taviro and taviro-recorder make of their arguments before any profile exists: answers,
// refusals with the word at fault and a hint, never a window, a crash or a profile folder made.
class TestCommandArguments : public QObject
{
    Q_OBJECT

private slots:
    void answersAndRefusals_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitStatus");
        // Expected in standard output on success, in standard error otherwise.
        QTest::addColumn<QStringList>("says");
        QTest::addColumn<QStringList>("doesNotSay");
        const QString taviro = QStringLiteral(TAVIRO_BINARY);
        const QString recorder = recorderBinary();

        // A misspelled command is quoted back with a pointer to the help, but the full usage text
        // must not be printed.
        QTest::newRow("mistyped command")
            << taviro << QStringList{u"stauts"_s} << 2 << QStringList{u"\"stauts\""_s, u"taviro --help"_s}
            << QStringList{u"Usage"_s};
        // help is not a command word; only --help asks for help.
        QTest::newRow("help is no command")
            << taviro << QStringList{u"help"_s} << 2 << QStringList{u"\"help\""_s} << QStringList{};
        QTest::newRow("unknown option alone")
            << taviro << QStringList{u"--bogus"_s} << 2 << QStringList{u"\"--bogus\""_s} << QStringList{};
        // --minimized does not make the parser accept an unknown option after it.
        QTest::newRow("unknown option after --minimized")
            << taviro << QStringList{u"--minimized"_s, u"--bogus"_s} << 2 << QStringList{u"\"--bogus\""_s}
            << QStringList{};
        // Options go after the command, and the hint shows that order.
        QTest::newRow("option before the command") << taviro << QStringList{u"--json"_s, u"status"_s} << 2
                                                   << QStringList{u"taviro status --json"_s} << QStringList{};
        QTest::newRow("unknown option of a command")
            << taviro << QStringList{u"totals"_s, u"--yearly"_s} << 2
            << QStringList{u"\"--yearly\""_s, u"taviro totals --help"_s} << QStringList{u"Usage"_s};
        // Options that belong to other commands are refused by name; for totals the message also
        // mentions log.
        QTest::newRow("--user on totals")
            << taviro << QStringList{u"totals"_s, u"--user"_s, u"alice"_s} << 2
            << QStringList{u"--user does not apply to totals"_s, u"log"_s} << QStringList{};
        QTest::newRow("--from on status")
            << taviro << QStringList{u"status"_s, u"--from"_s, u"2026-01-01"_s} << 2
            << QStringList{u"--from does not apply to status"_s} << QStringList{};
        QTest::newRow("--account on accounts")
            << taviro << QStringList{u"accounts"_s, u"--account=X"_s} << 2
            << QStringList{u"--account does not apply to accounts"_s} << QStringList{};
        // A flag given a value and an option missing its value are each refused with their own
        // wording.
        QTest::newRow("a flag with a value") << taviro << QStringList{u"status"_s, u"--json=yes"_s} << 2
                                             << QStringList{u"takes no value"_s} << QStringList{};
        QTest::newRow("a value missing") << taviro << QStringList{u"log"_s, u"--from"_s} << 2
                                         << QStringList{u"--from needs a value"_s} << QStringList{};
        QTest::newRow("a stray word") << taviro << QStringList{u"log"_s, u"yesterday"_s} << 2
                                      << QStringList{u"\"yesterday\""_s} << QStringList{};

        // The general help lists the options of every command and the accounts command.
        QTest::newRow("help lists every option")
            << taviro << QStringList{u"--help"_s} << 0
            << QStringList{u"--alert"_s, u"--user <name>"_s, u"--monthly-data <amount>"_s, u"--headless"_s,
                           u"accounts"_s}
            << QStringList{};
        // A command's help shows only its own options, so options of other commands must not
        // appear.
        QTest::newRow("help of status")
            << taviro << QStringList{u"status"_s, u"--help"_s} << 0
            << QStringList{u"taviro status"_s, u"--alert"_s, u"--account <name>"_s, u"--json"_s}
            << QStringList{u"--user"_s, u"--daily-data"_s, u"--from"_s};
        // alert takes its limits as options, so neither --alert nor --user belongs in its help.
        QTest::newRow("help of alert")
            << taviro << QStringList{u"alert"_s, u"--help"_s} << 0
            << QStringList{u"--session-time <duration>"_s, u"--total-data <amount>"_s}
            << QStringList{u"--alert"_s, u"--user"_s};
        QTest::newRow("version") << taviro << QStringList{u"--version"_s} << 0 << QStringList{u"taviro "_s}
                                 << QStringList{};

        QTest::newRow("recorder's help") << recorder << QStringList{u"--help"_s} << 0
                                         << QStringList{u"Usage: taviro-recorder"_s} << QStringList{};
        QTest::newRow("recorder's version") << recorder << QStringList{u"--version"_s} << 0
                                            << QStringList{u"taviro-recorder "_s} << QStringList{};
        QTest::newRow("recorder's unknown option")
            << recorder << QStringList{u"--bogus"_s} << 2
            << QStringList{u"\"--bogus\""_s, u"taviro-recorder --help"_s} << QStringList{};
        QTest::newRow("headless help") << taviro << QStringList{u"--headless"_s, u"--help"_s} << 0
                                       << QStringList{u"Usage: taviro --headless"_s} << QStringList{};
        QTest::newRow("headless unknown option") << taviro << QStringList{u"--headless"_s, u"--bogus"_s} << 2
                                                 << QStringList{u"\"--bogus\""_s} << QStringList{};

        // Nothing to read: the commands never make the profile they would read.
        QTest::newRow("status without a profile")
            << taviro << QStringList{u"status"_s} << 3 << QStringList{} << QStringList{};
        // Without a display the program exits with 1 and names --headless as the way to run it.
        QTest::newRow("no display") << taviro << QStringList{} << 1
                                    << QStringList{u"--headless"_s, u"taviro --help"_s} << QStringList{};
        QTest::newRow("no display, from the autostart")
            << taviro << QStringList{u"--minimized"_s} << 1 << QStringList{u"--headless"_s} << QStringList{};
    }

    void answersAndRefusals()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitStatus);
        QFETCH(QStringList, says);
        QFETCH(QStringList, doesNotSay);
        // The scratch folder exists but home inside it does not, so the last check catches any run
        // that creates a profile.
        QTemporaryDir scratch;
        const QString home = scratch.filePath(u"profile"_s);
        const Run run = runProgram(program, arguments, home);
        QCOMPARE(run.exitStatus, exitStatus);
        // Where the expected texts are looked for: standard output on success, standard error
        // otherwise.
        const QString& text = exitStatus == 0 ? run.output : run.errors;
        for (const QString& part : says) {
            QVERIFY2(text.contains(part), qPrintable(text));
        }
        for (const QString& part : doesNotSay) {
            QVERIFY2(!text.contains(part), qPrintable(text));
        }
        if (exitStatus == 2) {
            // One line saying what is wrong and one with the hint; nothing on standard output.
            QCOMPARE(run.errors.count(u'\n'), 2);
            QVERIFY(run.output.isEmpty());
        }
        QVERIFY2(!QFileInfo::exists(home), "a profile folder was made");
    }
};

QTEST_GUILESS_MAIN(TestCommandArguments)
#include "tst_commandarguments.moc"
