/*
 * Checks bash completion of account names for taviro by running bash-completion and the completion
 * script from the source tree in a child bash. The log holds three account names with spaces,
 * quotes, a comma and an apostrophe. initTestCase writes that log once into a profile shared by
 * every row. Each data row gives the command line, the words bash would split it into and the
 * names expected. namesComplete feeds these to CompleteScript and compares the sorted names it
 * prints.
 */
#include "TempProfile.h"
#include "storage/usagelog/UsageLog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// Without this file, initTestCase skips the whole test case.
const QString BashCompletion = u"/usr/share/bash-completion/bash_completion"_s;
const QString Wired = u"Wired connection 1"_s;
const QString Acme = u"Acme, \"Fast\" Net"_s;
const QString Bob = u"Bob's Mobile"_s;

// Runs bash's completion for `line` (the words as bash splits them, the last being completed)
// and gives each reply as the shell reads it back: what the person would end up passing.
const char* const CompleteScript = R"sh(
source "$1"
source "$2"
shift 2
COMP_LINE=$1
COMP_POINT=${#COMP_LINE}
shift
COMP_WORDS=("$@")
COMP_CWORD=$(($# - 1))
_taviro
for reply in "${COMPREPLY[@]}"; do
    eval "set -- $reply"
    printf '%s\n' "$1"
done
)sh";

} // namespace

// The names of accounts complete whole, quoted as the shell needs, in either form of the option
// and without regard to letter case, through bash-completion's own functions.
class TestCompletion : public QObject
{
    Q_OBJECT

private:
    // One profile serves every data row; its log is written once in initTestCase.
    TempProfile m_profile;

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(BashCompletion)) {
            QSKIP("bash-completion is not installed");
        }
        UsageLog log;
        log.open(m_profile.filePath(u"Taviro3.mdb"_s), u"Rb8Vq-Ge"_s);
        // The seventh field is left empty here; only the three account names are completed.
        log.addRows({{QDate(2026, 3, 1), QTime(8, 0, 0), 1.0, 1.0, QTime(9, 0, 0), Wired, {}},
                     {QDate(2026, 3, 2), QTime(8, 0, 0), 1.0, 1.0, QTime(9, 0, 0), Acme, {}},
                     {QDate(2026, 3, 3), QTime(8, 0, 0), 1.0, 1.0, QTime(9, 0, 0), Bob, {}}});
    }

    void namesComplete_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("spaces") << u"taviro status --account Wi"_s
                                << QStringList{u"taviro"_s, u"status"_s, u"--account"_s, u"Wi"_s}
                                << QStringList{Wired};
        // Typing acme in lower case must still find the name with a comma and double quotes, which
        // has to come back quoted for the shell.
        QTest::newRow("quotes and a comma, any case")
            << u"taviro log --account acme"_s << QStringList{u"taviro"_s, u"log"_s, u"--account"_s, u"acme"_s}
            << QStringList{Acme};
        // An opening double quote leaves the word as "bob, yet the reply still reads back as Bob's
        // Mobile.
        QTest::newRow("an apostrophe, typed with a quote")
            << u"taviro totals --account \"bob"_s
            << QStringList{u"taviro"_s, u"totals"_s, u"--account"_s, u"\"bob"_s} << QStringList{Bob};
        QTest::newRow("an apostrophe, typed escaped")
            << u"taviro totals --account Bob\\'s\\ M"_s
            << QStringList{u"taviro"_s, u"totals"_s, u"--account"_s, u"Bob\\'s\\ M"_s} << QStringList{Bob};
        // bash's COMP_WORDBREAKS makes = a word of its own, so the word being completed is wIR,
        // and the mixed case still finds Wired.
        QTest::newRow("--account=") << u"taviro status --account=wIR"_s
                                    << QStringList{u"taviro"_s, u"status"_s, u"--account"_s, u"="_s, u"wIR"_s}
                                    << QStringList{Wired};
        // An empty last word matches every name; the names are listed in sorted order because the
        // replies are sorted before the comparison.
        QTest::newRow("every name") << u"taviro alert --account "_s
                                    << QStringList{u"taviro"_s, u"alert"_s, u"--account"_s, QString()}
                                    << QStringList{Acme, Bob, Wired};
        QTest::newRow("none") << u"taviro status --account Zz"_s
                              << QStringList{u"taviro"_s, u"status"_s, u"--account"_s, u"Zz"_s}
                              << QStringList{};
    }

    void namesComplete()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QFETCH(QStringList, names);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TAVIRO_HOME"_s, m_profile.path());
        // The binary's folder goes first on PATH, so any taviro that the completion runs is the
        // one built here.
        environment.insert(u"PATH"_s, QFileInfo(QStringLiteral(TAVIRO_BINARY)).absolutePath() + u':' +
                                          environment.value(u"PATH"_s));
        QProcess bash;
        bash.setProcessEnvironment(environment);
        // With -c, the word after the script becomes $0, so BashCompletion is $1, the completion
        // file is $2, and the line and the words follow.
        bash.start(u"bash"_s,
                   QStringList{u"--norc"_s, u"--noprofile"_s, u"-c"_s, QString::fromUtf8(CompleteScript),
                               u"complete"_s, BashCompletion,
                               QStringLiteral(TAVIRO_SOURCE_DIR "/resources/completion/taviro"), line} +
                       words);
        QVERIFY(bash.waitForFinished(60'000));
        const QString errors = QString::fromUtf8(bash.readAllStandardError());
        QCOMPARE(bash.exitCode(), 0);
        // The script printed each reply on its own line after the shell read it back, so names
        // with spaces come out whole.
        QStringList replies =
            QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Sorting makes the order bash gave irrelevant; stderr is attached so a failing row shows
        // what the shell reported.
        replies.sort();
        QVERIFY2(replies == names, qPrintable(replies.join(u" | ") + u'\n' + errors));
    }
};

// Runs the slots under a QCoreApplication, since no widgets are used.
QTEST_GUILESS_MAIN(TestCompletion)
#include "tst_completion.moc"
