/*
 * Drives the menu's clock-setting entry against a fake platform, once for the OK row and once for
 * the cancel row. The body puts the clock near the bottom of a small screen, queues the choice and
 * opens the menu. Once that returns, it checks where the dialog stood, the platform calls in their
 * order and the menu result.
 */
#include "clock/frmChronel.h"
#include "dialogs/frmMenu.h"
#include "dialogs/frmSet.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/MenuChoice.h"
#include "ui/ChronelContext.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

class tst_frmSetFromMenu : public QObject {
    Q_OBJECT

private slots:
    void adjustOpensTheDialogFlipped_data();
    void adjustOpensTheDialogFlipped();
};

void tst_frmSetFromMenu::adjustOpensTheDialogFlipped_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("menuResult");
    QTest::newRow("OK") << "cmdOK"
                        << QStringList{QStringLiteral("SetTime 13:05:09"), QStringLiteral("SetDate 1997/07/07")}
                        << int(MenuOutcome::SettingsChanged);
    QTest::newRow("ｷｬﾝｾﾙ") << "cmdCancel" << QStringList() << int(MenuOutcome::Nothing);
}

void tst_frmSetFromMenu::adjustOpensTheDialogFlipped()
{
    QFETCH(QString, button);
    QFETCH(QStringList, calls);
    QFETCH(int, menuResult);
    FakePlatform platform; // 13:05:09 on 7 July 1997, 15 twips per pixel
    ChronelContext context(platform);
    frmChronel clock(context);
    frmMenu host(context, clock);
    platform.windowFrame = QMargins(3, 22, 3, 3);
    clock.SetWindowTop(3000);
    // The dialog (195 + 25 pixels outer height) cannot stand below the clock.
    platform.screenAreas = {QRect(0, 0, 1024, qRound((clock.WindowTop() + clock.WindowHeight() + 1000) / 15))};
    context.appState.MenuAnchorX = 1500;

    bool modal = false;
    QPoint shownAt;
    // Queued before the menu opens. The checks run after PopupMENU returns, when the dialog is
    // gone, so its state is copied out here.
    ChooseLater(host, QStringLiteral("時計合わせ"), [&](QWidget* dialog) {
        QVERIFY(qobject_cast<frmSet*>(dialog));
        modal = dialog->isModal();
        shownAt = dialog->geometry().topLeft();
        dialog->findChild<QPushButton*>(button)->click();
    });
    host.PopupMENU(QPoint(100, 100));

    QVERIFY(modal);
    // geometry() leaves the frame out: the outer top is 200 - 220 = -20, and the 22 pixel top
    // margin makes the expected top 2.
    QCOMPARE(shownAt, QPoint(100 + 3, 200 - 220 + 22)); // 1500, 3000 twips
    QCOMPARE(platform.calls, calls);
    QCOMPARE(int(context.appState.MenuResult), menuResult);
    // The dialog must be destroyed, not just hidden, whether the menu owned it or not.
    QVERIFY(host.findChildren<frmSet*>().isEmpty());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<frmSet*>(window));
}

QTEST_MAIN(tst_frmSetFromMenu)
#include "tst_frmSetFromMenu.moc"
