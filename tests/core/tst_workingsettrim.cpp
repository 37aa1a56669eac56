#include "base/WorkingSetTrim.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mman.h>

#include <fcntl.h>
#include <unistd.h>

using namespace taviro;

namespace {

// Kilobytes of this process's read-only file pages that no other process maps, as smaps counts
// them.
qint64 privateCodeKb()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return -1;
    }
    qint64 total = 0;
    bool counted = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-')) {
            counted = !fields[1].contains('w') && fields.size() >= 6 && fields[5].startsWith('/');
        } else if (counted && fields.size() >= 2 && fields[0] == "Private_Clean:") {
            total += fields[1].toLongLong();
        }
    }
    return total;
}

} // namespace

class TestWorkingSetTrim : public QObject
{
    Q_OBJECT

private slots:
    void codeOnlyStartUpUsedLeavesTheResidentSet()
    {
        const qint64 before = privateCodeKb();
        if (WorkingSetTrim::trimNow() == 0) {
            QSKIP("the kernel does not take the advice");
        }
        const qint64 after = privateCodeKb();
        QVERIFY2(after < before,
                 qPrintable(QStringLiteral("%1 kB before, %2 kB after").arg(before).arg(after)));
    }

    void aWritableSharedMappingIsNotWrittenOut()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("record"));
        const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(file >= 0);
        QVERIFY(ftruncate(file, 4096) == 0);
        auto* page = static_cast<char*>(mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0));
        QVERIFY(page != MAP_FAILED);
        page[0] = 'x';
        WorkingSetTrim::trimNow();
        // Still resident and dirty: the record is written back by the kernel in its own time,
        // not pushed out by the trim.
        unsigned char resident = 0;
        QVERIFY(mincore(page, 4096, &resident) == 0);
        QVERIFY(resident & 1);
        QCOMPARE(page[0], 'x');
        munmap(page, 4096);
        ::close(file);
    }
};

QTEST_GUILESS_MAIN(TestWorkingSetTrim)
#include "tst_workingsettrim.moc"
