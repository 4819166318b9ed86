#include "platform/InstanceLock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The per-user instance lock, in a runtime folder of the test's own.
class tst_InstanceLock : public QObject {
    Q_OBJECT

private slots:
    void init();
    void firstTakesTheLockSecondIsRefused();
    void releasedWhenTheHolderEnds();
    void lockOfADeadProcessIsFree();

private:
    std::unique_ptr<QTemporaryDir> runtime_;
};

void tst_InstanceLock::init()
{
    runtime_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_RUNTIME_DIR", runtime_->path().toLocal8Bit());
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

QTEST_GUILESS_MAIN(tst_InstanceLock)
#include "tst_InstanceLock.moc"
