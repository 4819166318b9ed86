// The clock-set watcher's timer as the kernel holds it. A test must not set
// the system's clock, so the kernel is asked, through the timer's fdinfo,
// whether a setting would cancel the timer: a timer on the wall clock, at an
// absolute time, to be cancelled on a setting of the clock.

#include "platform/ClockSetWatcher.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QtTest>

#include <string_view>

#include <unistd.h>

namespace {

// The fdinfo of each timerfd the process holds, by descriptor.
QMap<QString, QString> TimerInfos()
{
    QMap<QString, QString> infos;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(fds.filePath(fd));
        if (::readlink(link.constData(), target, sizeof target - 1) <= 0
            || std::string_view(target) != "anon_inode:[timerfd]")
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (info.open(QIODevice::ReadOnly))
            infos.insert(fd, QString::fromLatin1(info.readAll()));
    }
    return infos;
}

QString Field(const QString& info, const QString& name)
{
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(name + QLatin1Char(':')))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

} // namespace

class tst_ClockSetWatcher : public QObject {
    Q_OBJECT

private slots:
    void armsAWallClockTimerThatASettingCancels();
};

void tst_ClockSetWatcher::armsAWallClockTimerThatASettingCancels()
{
    const QMap<QString, QString> before = TimerInfos();
    {
        ClockSetWatcher watcher;
        QCOMPARE(TimerInfos().size(), before.size()); // nothing opened until asked
        watcher.OnClockSet([] {});
        QMap<QString, QString> infos = TimerInfos();
        for (const QString& fd : before.keys())
            infos.remove(fd);
        QCOMPARE(infos.size(), 1);
        const QString timer = infos.first();
        QCOMPARE(Field(timer, QStringLiteral("clockid")), QStringLiteral("0"));        // CLOCK_REALTIME
        QCOMPARE(Field(timer, QStringLiteral("settime flags")), QStringLiteral("03")); // ABSTIME | CANCEL_ON_SET
        // Armed: a time far ahead, not run out.
        QVERIFY(Field(timer, QStringLiteral("it_value")) != QStringLiteral("(0, 0)"));
    }
    QCOMPARE(TimerInfos().size(), before.size()); // closed with the watcher
}

QTEST_MAIN(tst_ClockSetWatcher)
#include "tst_ClockSetWatcher.moc"
