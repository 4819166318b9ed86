/*
 * Checks the volume list and the readiness test against the file system of the machine they run
 * on. Each listed volume must itself pass the readiness test, which is then tried alone on paths
 * with known answers.
 */
#include "platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_Volumes : public QObject {
    Q_OBJECT

private slots:
    void homeComesFirstAndEveryVolumeIsReadable();
    void readiness_data();
    void readiness();
};

void tst_Volumes::homeComesFirstAndEveryVolumeIsReadable()
{
    const QList<Volume> volumes = Volumes();
    QVERIFY(!volumes.isEmpty());
    QCOMPARE(volumes.first().rootPath, QDir::homePath());
    QStringList roots;
    for (const Volume& volume : volumes) {
        QVERIFY2(VolumeReady(volume.rootPath), qPrintable(volume.rootPath));
        QVERIFY(!volume.displayName.isEmpty());
        roots << volume.rootPath;
    }
    // removeDuplicates returns how many entries it removed, so 0 means that no root is listed
    // twice.
    QCOMPARE(roots.removeDuplicates(), 0);
    QVERIFY(roots.contains(QStringLiteral("/")));
    // /proc is a mount point too, but holds no stored files; being mounted is not enough to be
    // listed.
    QVERIFY(!roots.contains(QStringLiteral("/proc")));
}

void tst_Volumes::readiness_data()
{
    QTest::addColumn<QString>("entry");  // in a temporary folder, or absolute
    QTest::addColumn<bool>("ready");
    QTest::newRow("root") << "/" << true;
    QTest::newRow("home") << "~" << true;
    QTest::newRow("folder, no mount point: a medium gone") << "folder" << false;
    QTest::newRow("missing") << "gone" << false;
    QTest::newRow("plain file") << "file" << false;
}

void tst_Volumes::readiness()
{
    QFETCH(QString, entry);
    QFETCH(bool, ready);
    QTemporaryDir root;
    // "folder" and "file" are created, while "gone" is not, which makes its row the missing path.
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("folder")));
    QFile file(root.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // "~" becomes the home folder and an absolute entry stays as it is; other names are placed in
    // the temporary folder.
    const QString path = entry == QStringLiteral("~") ? QDir::homePath()
        : entry.startsWith(QLatin1Char('/'))           ? entry
                                                       : root.filePath(entry);
    QCOMPARE(VolumeReady(path), ready);
}

QTEST_MAIN(tst_Volumes)
#include "tst_Volumes.moc"
