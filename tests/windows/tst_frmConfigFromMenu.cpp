#include "dialogs/frmConfig.h"

#include "dialogs/frmMenu.h"
#include "tests/support/ClockWorld.h"
#include "tests/support/MenuChoice.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

// The menu command "機能設定" on a started clock: the hourglass while the
// dialog loads, the dialog placed under the clock, and its OK reaching the
// clock through the menu's outcome.
class tst_frmConfigFromMenu : public QObject {
    Q_OBJECT

private slots:
    void menuCommandOpensTheDialog();
};

void tst_frmConfigFromMenu::menuCommandOpensTheDialog()
{
    ClockWorld world;
    world.context.appState.MenuAnchorX = 600;
    world.platform.calls.clear();

    QStringList callsWhileOpen;
    QPoint placed;
    frmMenu& host = world.clock->Menu();
    ChooseLater(host, QStringLiteral("機能設定"), [&](QWidget* modal) {
        auto* dialog = qobject_cast<frmConfig*>(modal);
        QVERIFY(dialog);
        callsWhileOpen = world.platform.calls;
        placed = dialog->geometry().topLeft();
        QTest::mouseClick(dialog->chkFormat[0], Qt::LeftButton);
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
    host.PopupMENU(QPoint(100, 100));

    QCOMPARE(callsWhileOpen, (QStringList{QStringLiteral("SetMousePointer 11"), QStringLiteral("SetMousePointer 1")}));
    const Twips twips(world.platform);
    QCOMPARE(placed, twips.Point(600, world.clock->WindowTop() + world.clock->WindowHeight()));
    QCOMPARE(world.context.settings.FormatCode, 5);
    QCOMPARE(world.context.appState.MenuResult, MenuOutcome::SettingsChanged);
}

QTEST_MAIN(tst_frmConfigFromMenu)
#include "tst_frmConfigFromMenu.moc"
