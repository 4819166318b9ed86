#include "clock/frmChronel.h"
#include "dialogs/frmMenu.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MenuChoice.h"
#include "ui/ChronelContext.h"
#include "ui/InterfaceLook.h"

#include <QApplication>
#include <QDialog>
#include <QPixmapCache>
#include <QtTest>

#include <malloc.h>

// A dialog opened and closed from the menu leaves nothing behind: what the
// heap holds after many cycles is what it held after the first few, which
// built what is kept once (fonts, the style's pictures of each control).
class tst_DialogMemory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void closedDialogLeavesNothing_data();
    void closedDialogLeavesNothing();
};

namespace {

// Bytes the program holds on the heap.
qint64 HeapInUse()
{
    return static_cast<qint64>(mallinfo2().uordblks);
}

} // namespace

void tst_DialogMemory::initTestCase()
{
    InstallInterfaceLook(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

void tst_DialogMemory::closedDialogLeavesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("settings") << QStringLiteral("機能設定");
    QTest::newRow("clock set") << QStringLiteral("時計合わせ");
    QTest::newRow("alarms") << QStringLiteral("アラーム");
    QTest::newRow("About") << QStringLiteral("バージョン");
}

void tst_DialogMemory::closedDialogLeavesNothing()
{
    QFETCH(QString, command);
    FakePlatform platform;
    ChronelContext context(platform);
    frmChronel clock(context);
    clock.show();
    frmMenu host(context, clock);
    // A cache the rows before filled would hide what this row adds to it.
    QPixmapCache::clear();
    const auto cycle = [&] {
        ChooseLater(host, command, [](QWidget* dialog) {
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            static_cast<QDialog*>(dialog)->reject();
        });
        host.PopupMENU(QPoint(10, 10));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 3; ++i)
        cycle();
    const qint64 before = HeapInUse();
    for (int i = 0; i < 60; ++i)
        cycle();
    // A cycle that leaves the dialog's pictures behind costs 7 to 100 KB; the
    // caches that level off (fonts, text layouts) add well under 100 KB in all.
    const qint64 grown = HeapInUse() - before;
    QVERIFY2(grown < 200 * 1024, qPrintable(QStringLiteral("60 cycles left %1 KB").arg(grown / 1024)));
}

QTEST_MAIN(tst_DialogMemory)
#include "tst_DialogMemory.moc"
