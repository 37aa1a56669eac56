/*
 * Checks that the profile folder follows the TAVIRO_HOME location a TempProfile sets, and that
 * asking for its path creates a folder that is not there yet.
 */
#include "TempProfile.h"
#include "storage/ProfileFolder.h"

#include <QDir>
#include <QTest>

using namespace taviro;

class TestProfileFolder : public QObject
{
    Q_OBJECT

private slots:
    void followsTaviroHome()
    {
        TempProfile profile;
        QCOMPARE(ProfileFolder::path(), QDir(profile.path()).absolutePath());
        QCOMPARE(ProfileFolder::filePath(QStringLiteral("settings.db")), profile.filePath(QStringLiteral("settings.db")));
    }

    void createsAMissingFolder()
    {
        TempProfile profile;
        const QString nested = profile.filePath(QStringLiteral("a/b"));
        // Points TAVIRO_HOME two levels below the profile, where no folder exists before path()
        // runs.
        qputenv("TAVIRO_HOME", nested.toLocal8Bit());
        QVERIFY(QDir(ProfileFolder::path()).exists());
    }
};

QTEST_GUILESS_MAIN(TestProfileFolder)
#include "tst_profilefolder.moc"
