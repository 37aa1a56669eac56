/*
 * Checks that installTranslations succeeds only for a locale with a compiled file in the given
 * folder, and that a window or message made after a successful install shows the translated text.
 */
#include "app/ExitRules.h"
#include "base/Translations.h"
#include "main/MainWindow.h"

#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace taviro;

namespace {

// One caption of the window and one message of the core, in German.
const char* const SmallTranslation = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainWindow</name>
    <message>
        <source>Current Status</source>
        <translation>Aktueller Stand</translation>
    </message>
</context>
<context>
    <name>ExitRules</name>
    <message>
        <source>Are you sure you want to exit Taviro and stop logging your Internet connection?</source>
        <translation>Taviro beenden und die Aufzeichnung der Internetverbindung anhalten?</translation>
    </message>
</context>
</TS>
)";

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void anInstalledTranslationChangesWhatIsShown()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile source(folder.filePath(QStringLiteral("taviro_de_DE.ts")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(SmallTranslation);
        source.close();
        // lrelease from the Qt install compiles the .ts file into a .qm file beside it, which the
        // German install below finds in the folder.
        QProcess lrelease;
        lrelease.start(QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease"),
                       {source.fileName()});
        QVERIFY(lrelease.waitForFinished());
        QCOMPARE(lrelease.exitCode(), 0);

        // The folder has no French file, so the install fails and a window built now keeps the
        // source caption.
        QVERIFY(!installTranslations(QLocale(QLocale::French, QLocale::France), folder.path()));
        MainWindow english;
        QCOMPARE(english.findChild<QTabWidget*>(QStringLiteral("sstDetails"))->tabText(0),
                 QStringLiteral("Current Status"));

        QVERIFY(installTranslations(QLocale(QLocale::German, QLocale::Germany), folder.path()));
        // This window is built after the install, so its caption is translated; the exit question
        // comes from the file's second context.
        MainWindow german;
        QCOMPARE(german.findChild<QTabWidget*>(QStringLiteral("sstDetails"))->tabText(0),
                 QStringLiteral("Aktueller Stand"));
        QCOMPARE(ExitRules::exitQuestion(),
                 QStringLiteral("Taviro beenden und die Aufzeichnung der Internetverbindung anhalten?"));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
