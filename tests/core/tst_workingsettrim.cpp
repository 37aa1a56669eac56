#include "base/WorkingSetTrim.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <linux/magic.h>
#include <sys/mman.h>
#include <sys/vfs.h>

#include <fcntl.h>
#include <unistd.h>

using namespace taviro;

namespace {

// Kilobytes of the mapping that starts at `address` resident in this process, as smaps counts them.
qint64 residentKb(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray start = QByteArray::number(quintptr(address), 16) + '-';
    bool inMapping = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        // Headers begin with the start address in lower-case hexadecimal; fields with a capital.
        const bool header =
            !line.isEmpty() && ((line[0] >= '0' && line[0] <= '9') || (line[0] >= 'a' && line[0] <= 'f'));
        if (header) {
            inMapping = line.startsWith(start);
        } else if (inMapping && line.startsWith("Rss:")) {
            return line.simplified().split(' ').value(1).toLongLong();
        }
    }
    return -1;
}

} // namespace

class TestWorkingSetTrim : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyFilePagesLeaveTheResidentSetAndComeBackWhenRead()
    {
        // A file only this process maps, on the build folder's disk (pages of a tmpfs could only go
        // to swap), written and synced so that its pages are clean.
        QTemporaryFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/trim-XXXXXX"));
        QVERIFY(file.open());
        struct statfs folder
        {};
        if (fstatfs(file.handle(), &folder) == 0 && folder.f_type == TMPFS_MAGIC) {
            QSKIP("the build folder is on a tmpfs, whose pages can only go to swap");
        }
        constexpr qint64 Size = 64 * 4096;
        QVERIFY(file.write(QByteArray(Size, 'x')) == Size);
        QVERIFY(file.flush());
        QVERIFY(fsync(file.handle()) == 0);
        const auto* pages =
            static_cast<const char*>(mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, file.handle(), 0));
        QVERIFY(pages != MAP_FAILED);
        int sum = 0;
        for (qint64 offset = 0; offset < Size; offset += 4096) {
            sum += pages[offset];
        }
        QCOMPARE(sum, 64 * 'x');
        QCOMPARE(residentKb(pages), Size / 1024);

        if (WorkingSetTrim::trimNow() == 0) {
            QSKIP("the kernel does not take the advice");
        }
        QCOMPARE(residentKb(pages), 0);
        QCOMPARE(pages[Size - 1], 'x');
        munmap(const_cast<char*>(pages), Size);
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
