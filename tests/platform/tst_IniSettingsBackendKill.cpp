#include "platform/IniSettingsBackend.h"

#include "model/SettingsKeys.h"

#include <QtTest>

// A process killed at any moment of a save leaves a whole file: the old one
// or the new one, never a mixture or a cut-off one.
class tst_IniSettingsBackendKill : public QObject {
    Q_OBJECT

private slots:
    void killDuringSaveLeavesAWholeFile();
};

namespace {

qsizetype KeyCount()
{
    return qsizetype(StoreKeys().size());
}

constexpr int Kills = 25;
constexpr int StartTimeoutMs = 20000;
constexpr int LongestWaitBeforeKillMs = 40;

} // namespace

void tst_IniSettingsBackendKill::killDuringSaveLeavesAWholeFile()
{
    const QString saver = qEnvironmentVariable("CHRONEL_TOOLS_DIR") + QStringLiteral("/store_saver");
    QVERIFY2(QFileInfo(saver).isExecutable(), qPrintable(saver));
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("Chronel32/Chronel32.conf"));
    // As the saver writes it: the longest message the windows take.
    const QString large(32767, QChar(u'鐘'));

    // The moments of the kills are random; a failing run is replayed with
    // the seed it printed.
    bool seedGiven = false;
    const quint32 givenSeed = qEnvironmentVariable("CHRONEL_KILL_SEED").toUInt(&seedGiven);
    const quint32 seed = seedGiven ? givenSeed : QRandomGenerator::global()->generate();
    qInfo("seed %u (CHRONEL_KILL_SEED=%u waits as long before each kill)", seed, seed);
    QRandomGenerator random(seed);
    for (int kill = 0; kill < Kills; ++kill) {
        QProcess process;
        process.start(saver, {path});
        QVERIFY(process.waitForStarted());
        // Bounded wait until it has loaded and saved once.
        while (!process.canReadLine())
            QVERIFY2(process.waitForReadyRead(StartTimeoutMs), "the saver did not start saving");
        QCOMPARE(process.readLine(), QByteArray("ready\n"));
        QThread::msleep(random.bounded(LongestWaitBeforeKillMs));
        process.kill();
        QVERIFY(process.waitForFinished());

        // Read under a new name: QSettings would otherwise answer from what
        // it read of this path before.
        const QString copy = QStringLiteral("%1.read%2").arg(path).arg(kill);
        QVERIFY(QFile::copy(path, copy));
        QSettings file(copy, QSettings::IniFormat);
        QCOMPARE(file.status(), QSettings::NoError);
        QCOMPARE(file.allKeys().size(), KeyCount());
        // One whole set of values: the message and the size come from the same save.
        const QString size = file.value(QStringLiteral("Font/Size")).toString();
        for (const char* key : {"Alarm/Message1", "Alarm/Message2", "Alarm/Message3", "Alarm/Message4"}) {
            const QString message = file.value(QLatin1String(key)).toString();
            if (message.isEmpty())
                QCOMPARE(size, QStringLiteral("14"));
            else
                QVERIFY2(message == large && size == QLatin1String("20"), "a mixture of two saves");
        }
        QFile::remove(copy);
    }
}

QTEST_GUILESS_MAIN(tst_IniSettingsBackendKill)
#include "tst_IniSettingsBackendKill.moc"
