#include "platform/StartUpPages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mman.h>

#include <cstring>

namespace {

constexpr std::size_t Pages = 16;

// The resident kilobytes of the mapping that starts at `start`.
long ResidentKiB(const void* start)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray header = QByteArray::number(reinterpret_cast<quintptr>(start), 16) + '-';
    bool inMapping = false;
    // A file of /proc has no size to read to the end of.
    for (QByteArray line = smaps.readLine(); !line.isEmpty(); line = smaps.readLine()) {
        if (line.contains('-') && !line.startsWith("VmFlags"))
            inMapping = line.startsWith(header);
        else if (inMapping && line.startsWith("Rss:"))
            return line.mid(4).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Reads every page, so that each is resident.
void Touch(const volatile char* pages, std::size_t bytes)
{
    for (std::size_t at = 0; at < bytes; at += 4096)
        static_cast<void>(pages[at]);
}

} // namespace

class tst_StartUpPages : public QObject {
    Q_OBJECT

private slots:
    void letsGoOfFilePagesAndKeepsWhatWasWritten();
};

// A read-only file mapping is let go and reads as before. One the program
// wrote before making it read-only, as the loader does with its tables, is
// kept: letting it go would bring back the file's bytes. Memory of the
// program's own is kept.
void tst_StartUpPages::letsGoOfFilePagesAndKeepsWhatWasWritten()
{
    const std::size_t bytes = Pages * 4096;
    const QByteArray content(static_cast<qsizetype>(bytes), 'f');
    const QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("library")));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(content), qint64(bytes));
    QVERIFY(file.flush());
    const int fd = static_cast<int>(file.handle());
    auto* untouched = static_cast<char*>(mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0));
    auto* written = static_cast<char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0));
    auto* own = static_cast<char*>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    QVERIFY(untouched != MAP_FAILED && written != MAP_FAILED && own != MAP_FAILED);
    written[0] = 'w';
    QCOMPARE(mprotect(written, bytes, PROT_READ), 0);
    std::memset(own, 'o', bytes);
    Touch(untouched, bytes);
    Touch(written, bytes);
    QCOMPARE(ResidentKiB(untouched), long(bytes / 1024));

    QVERIFY(ReleaseStartUpPages() >= bytes);

    QCOMPARE(ResidentKiB(untouched), 0L);
    QVERIFY(ResidentKiB(written) > 0);
    QCOMPARE(QByteArray(untouched, static_cast<qsizetype>(bytes)), content);
    QCOMPARE(written[0], 'w');
    QCOMPARE(QByteArray(own, static_cast<qsizetype>(bytes)), QByteArray(static_cast<qsizetype>(bytes), 'o'));
    munmap(untouched, bytes);
    munmap(written, bytes);
    munmap(own, bytes);
}

QTEST_GUILESS_MAIN(tst_StartUpPages)
#include "tst_StartUpPages.moc"
