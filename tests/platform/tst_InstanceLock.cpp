#include "platform/InstanceLock.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// The per-user instance lock, in a runtime folder of the test's own; the
// temporary folder, where the lock goes without a usable runtime folder, is
// the test's own as well.
class tst_InstanceLock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstTakesTheLockSecondIsRefused();
    void releasedWhenTheHolderEnds();
    void lockOfADeadProcessIsFree();
    void lockOfAnotherProcessRefusesWhileItLives();
    void withoutAUsableRuntimeFolderTheUsersOwnFolderServes_data();
    void withoutAUsableRuntimeFolderTheUsersOwnFolderServes();
    void aFolderTheUserDoesNotOwnAloneIsNotUsed_data();
    void aFolderTheUserDoesNotOwnAloneIsNotUsed();
    void aLockFileThatCannotBeHadStillLetsOneRun_data();
    void aLockFileThatCannotBeHadStillLetsOneRun();
    void theSocketNameOfAnotherUserDoesNotStopTheClock();

private:
    QString OwnFolder() const { return temp_->filePath(QStringLiteral("chronel-%1").arg(::geteuid())); }

    QString base_; // the machine's temporary folder
    std::unique_ptr<QTemporaryDir> runtime_;
    std::unique_ptr<QTemporaryDir> temp_;
};

namespace {

// Someone other than the test's user: its files are not the user's.
constexpr uid_t Nobody = 65534;

// Only the owner may enter, list or change it.
bool OwnerOnly(const QString& folder)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
           && (info.st_mode & 0777) == 0700;
}

// Fills the folder's file system: in a mount namespace of the test's own, a
// file system of one inode, which the folder itself takes, is mounted on
// it. Nothing outside this process sees it. False where the process may not
// mount.
bool NoFreeInodesIn(const QString& folder)
{
    static const bool ownMounts =
        ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ownMounts
           && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                      "nr_inodes=1,size=64k,mode=0700")
                  == 0;
}

} // namespace

void tst_InstanceLock::initTestCase()
{
    base_ = QDir::tempPath();
}

void tst_InstanceLock::init()
{
    runtime_ = std::make_unique<QTemporaryDir>(base_ + QStringLiteral("/tst_InstanceLock-XXXXXX"));
    temp_ = std::make_unique<QTemporaryDir>(base_ + QStringLiteral("/tst_InstanceLock-XXXXXX"));
    qputenv("XDG_RUNTIME_DIR", runtime_->path().toLocal8Bit());
    qputenv("TMPDIR", temp_->path().toLocal8Bit());
}

void tst_InstanceLock::firstTakesTheLockSecondIsRefused()
{
    QCOMPARE(InstanceLock::LockPath(), runtime_->filePath(QStringLiteral("chronel.lock")));
    InstanceLock first;
    QVERIFY(!first.PreviousInstance());
    QVERIFY(!first.PreviousInstance()); // asking again keeps it
    InstanceLock second;
    QVERIFY(second.PreviousInstance());
}

void tst_InstanceLock::releasedWhenTheHolderEnds()
{
    {
        InstanceLock first;
        QVERIFY(!first.PreviousInstance());
    }
    InstanceLock next;
    QVERIFY(!next.PreviousInstance());
}

void tst_InstanceLock::lockOfADeadProcessIsFree()
{
    // A lock file as a killed instance leaves it: the process is gone.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    QVERIFY(gone.waitForFinished());
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    QFile stale(InstanceLock::LockPath());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(deadPid) + "\nchronel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();

    InstanceLock next;
    QVERIFY(!next.PreviousInstance());
}

void tst_InstanceLock::lockOfAnotherProcessRefusesWhileItLives()
{
    // A shell takes the same kind of lock (util-linux's flock) and becomes a
    // sleep that holds it.
    QProcess holder;
    holder.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 9>\"$0\" && flock 9 && exec sleep 60"),
                                        InstanceLock::LockPath()});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY(InstanceLock().PreviousInstance());
    holder.kill();
    QVERIFY(holder.waitForFinished());
    InstanceLock next;
    QVERIFY(!next.PreviousInstance());
}

// Each row spoils the runtime folder; the lock then lies in a folder of the
// user's own in the temporary folder, and still lets only one clock run.
void tst_InstanceLock::withoutAUsableRuntimeFolderTheUsersOwnFolderServes_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::newRow("not set") << "unset";
    QTest::newRow("a path that does not exist") << "missing";
    QTest::newRow("a regular file") << "file";
    QTest::newRow("a folder anyone may write to") << "shared";
    QTest::newRow("a folder of another user") << "foreign";
}

void tst_InstanceLock::withoutAUsableRuntimeFolderTheUsersOwnFolderServes()
{
    QFETCH(QString, runtime);
    const QString path = runtime_->filePath(QStringLiteral("runtime"));
    if (runtime == u"unset")
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
    if (runtime == u"file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (runtime == u"shared") {
        QVERIFY(QDir().mkdir(path));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 01777) == 0);
    } else if (runtime == u"foreign") {
        QVERIFY(QDir().mkdir(path));
        QVERIFY(::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0 || ::geteuid() != 0);
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
    }

    QCOMPARE(InstanceLock::LockPath(), OwnFolder() + QStringLiteral("/chronel.lock"));
    QVERIFY(OwnerOnly(OwnFolder()));
    InstanceLock first;
    QVERIFY(!first.PreviousInstance());
    InstanceLock second;
    QVERIFY(second.PreviousInstance());
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("/chronel.lock")));
}

// With no usable runtime folder, a folder of the user's name in the
// temporary folder that someone else made or can change is not trusted:
// nothing is put there, and the lock that needs no file lets one clock run.
void tst_InstanceLock::aFolderTheUserDoesNotOwnAloneIsNotUsed_data()
{
    QTest::addColumn<QString>("own");
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("a folder anyone may write to") << "shared";
    QTest::newRow("a folder of another user") << "foreign";
}

void tst_InstanceLock::aFolderTheUserDoesNotOwnAloneIsNotUsed()
{
    QFETCH(QString, own);
    qunsetenv("XDG_RUNTIME_DIR");
    const QByteArray folder = QFile::encodeName(OwnFolder());
    QString inside = OwnFolder();
    if (own == u"link") {
        QVERIFY(QFile::link(runtime_->path(), OwnFolder()));
        inside = runtime_->path();
    } else {
        QVERIFY(QDir().mkdir(OwnFolder()));
        if (own == u"shared")
            QVERIFY(::chmod(folder.constData(), 0777) == 0);
        else if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        else
            QVERIFY(::chown(folder.constData(), Nobody, Nobody) == 0);
    }

    QCOMPARE(InstanceLock::LockPath(), QString());
    InstanceLock first;
    QVERIFY(!first.PreviousInstance());
    InstanceLock second;
    QVERIFY(second.PreviousInstance());
    QVERIFY(QDir(inside).isEmpty());
}

// Each row leaves a lock file that cannot be opened or locked, or one that
// is taken away under the running clock: a second clock is still refused,
// and the next one starts once the first has ended.
void tst_InstanceLock::aLockFileThatCannotBeHadStillLetsOneRun_data()
{
    QTest::addColumn<QString>("spoilt");
    QTest::newRow("the lock file is a folder") << "folder";
    QTest::newRow("the lock file is a link") << "link";
    QTest::newRow("the runtime folder has no free inodes") << "inodes";
    QTest::newRow("no runtime folder and no temporary folder") << "nowhere";
    QTest::newRow("the lock file removed while the clock runs") << "removed";
}

void tst_InstanceLock::aLockFileThatCannotBeHadStillLetsOneRun()
{
    QFETCH(QString, spoilt);
    const QString lock = runtime_->filePath(QStringLiteral("chronel.lock"));
    if (spoilt == u"folder") {
        QVERIFY(QDir().mkdir(lock));
    } else if (spoilt == u"link") {
        QFile target(temp_->filePath(QStringLiteral("elsewhere")));
        QVERIFY(target.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(target.fileName(), lock));
    } else if (spoilt == u"inodes") {
        if (!NoFreeInodesIn(runtime_->path()))
            QSKIP("this process may not mount a file system of its own");
    } else if (spoilt == u"nowhere") {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp_->filePath(QStringLiteral("missing"))));
        QCOMPARE(InstanceLock::LockPath(), QString());
    }

    std::optional<InstanceLock> first(std::in_place);
    QVERIFY(!first->PreviousInstance());
    if (spoilt == u"removed")
        QVERIFY(QFile::remove(lock));
    InstanceLock second;
    QVERIFY(second.PreviousInstance());
    first.reset();
    InstanceLock next;
    QVERIFY(!next.PreviousInstance());
    if (spoilt == u"inodes")
        QVERIFY(::umount2(QFile::encodeName(runtime_->path()).constData(), MNT_DETACH) == 0);
}

// Abstract socket names are open to every user: another user who takes the
// clock's name first keeps no clock from starting, and the lock file still
// refuses a second one.
void tst_InstanceLock::theSocketNameOfAnotherUserDoesNotStopTheClock()
{
    if (::geteuid() != 0)
        QSKIP("only root can act as another user");
    QProcess squatter;
    const QString bind = QStringLiteral(
        "import os, socket, sys\n"
        "s = socket.socket(socket.AF_UNIX)\n"
        "os.setgid(%1); os.setuid(%1)\n"
        "s.bind(b'\\0' + sys.argv[1].encode())\n"
        "s.listen(1)\n"
        "print('bound', flush=True)\n"
        "sys.stdin.read()\n").arg(Nobody);
    squatter.start(QStringLiteral("python3"), {QStringLiteral("-c"), bind, QString::fromLatin1(InstanceLock::SocketName())});
    while (!squatter.canReadLine())
        QVERIFY(squatter.waitForReadyRead());
    QCOMPARE(squatter.readLine(), QByteArray("bound\n"));

    InstanceLock first;
    QVERIFY(!first.PreviousInstance());
    InstanceLock second;
    QVERIFY(second.PreviousInstance());
    squatter.closeWriteChannel();
    QVERIFY(squatter.waitForFinished());
}

QTEST_GUILESS_MAIN(tst_InstanceLock)
#include "tst_InstanceLock.moc"
