/*
 * Checks the version window: the label it picks by date, the shift-key presses on its icon that
 * hide or show that label, and the ways it closes. The tests with a _data slot run once per row.
 * Each test builds its own fake platform and context, and where the date matters it sets the
 * platform's time before constructing the window, since the greeting is checked right after
 * construction. The gesture's state is read from EggArmed, and visibility from the label itself.
 */
#include "dialogs/frmVersion.h"

#include "tests/support/FakePlatform.h"
#include "ui/ChronelContext.h"
#include "ui/WindowStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class tst_frmVersion : public QObject {
    Q_OBJECT

private slots:
    void greetsByDate_data();
    void greetsByDate();
    void iconGesture_data();
    void iconGesture();
    void okClosesAndNextOpeningStartsUnarmed();
    void keysAndTitleBar_data();
    void keysAndTitleBar();
    void titleBarShowsTheProgramIcon();
};

void tst_frmVersion::greetsByDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    // A year other than 1997 shows that the greeting depends on month and day alone.
    QTest::newRow("7 July") << QDate(2031, 7, 7) << true << "Happy Birthday To TOVELI";
    QTest::newRow("29 November") << QDate(1997, 11, 29) << true << "Happy Birthday To Me";
    QTest::newRow("ordinary day") << QDate(1997, 7, 8) << false << "Made by Chronel Team";
    // 7 November joins the day of one greeting with the month of the other, so matching only one
    // of the two fails here.
    QTest::newRow("day and month swapped") << QDate(1997, 11, 7) << false << "Made by Chronel Team";
}

void tst_frmVersion::greetsByDate()
{
    QFETCH(QDate, date);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    FakePlatform platform;
    platform.SetNow(QDateTime(date, QTime(12, 0)));
    ChronelContext context(platform);
    frmVersion window(context);
    // The window is not shown in this test, so isVisible() would be false for every child;
    // isHidden() tells whether the label itself was hidden.
    QCOMPARE(window.lblDeveloper->isHidden(), !shown);
    // The text is compared for hidden labels too, because the icon gesture can show it later.
    QCOMPARE(window.lblDeveloper->text(), text);
    QCOMPARE(window.EggArmed, qint16(0));
    QCOMPARE(window.windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(window.size(), QSize(289, 115)); // 4335 x 1725 twips at 15 twips per pixel
    QCOMPARE(window.Label1->text(), QStringLiteral("Chronel 32"));
    QVERIFY(window.Label1->font().bold());
    QCOMPARE(window.Label3->text(), QStringLiteral("Version 2.2"));
    QVERIFY(window.Command1->isDefault());
}

// Presses on the icon, separated by spaces, each a shift state (1 Shift,
// 2 Ctrl, 4 Alt); a press written "r2" uses the right button.
void tst_frmVersion::iconGesture_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("armed");
    // The date sets the starting state: the label begins hidden on the ordinary day and shown on
    // the birthday.
    const QDate ordinary(1997, 7, 8);
    const QDate birthday(1997, 7, 7);
    QTest::newRow("0, Shift: arms, label unchanged (hidden)") << ordinary << "1" << false << 1;
    QTest::newRow("0, Shift: arms, label unchanged (shown)") << birthday << "1" << true << 1;
    QTest::newRow("0, plain press hides") << birthday << "0" << false << 0;
    QTest::newRow("0, Ctrl without Shift hides") << birthday << "2" << false << 0;
    QTest::newRow("0, Shift+Ctrl hides") << birthday << "3" << false << 0;
    QTest::newRow("1, Ctrl shows credit line") << ordinary << "1 2" << true << 0;
    // The plain press hides the greeting, Shift arms, and Ctrl then shows it again and returns the
    // state to 0.
    QTest::newRow("1, Ctrl shows greeting again") << birthday << "0 1 2" << true << 0;
    QTest::newRow("1, Shift again disarms and hides") << ordinary << "1 1" << false << 0;
    // The second Shift takes the state back to 0, so Ctrl meets an unarmed window and hides
    // instead of showing.
    QTest::newRow("Shift, Shift, Ctrl stays hidden") << ordinary << "1 1 2" << false << 0;
    QTest::newRow("1, Shift+Ctrl hides") << ordinary << "1 3" << false << 0;
    QTest::newRow("1, Alt hides") << ordinary << "1 4" << false << 0;
    QTest::newRow("1, plain press hides") << ordinary << "1 0" << false << 0;
    QTest::newRow("shown, later Shift only arms") << ordinary << "1 2 1" << true << 1;
    QTest::newRow("shown, later plain press hides") << ordinary << "1 2 0" << false << 0;
    QTest::newRow("right button counts alike") << ordinary << "r1 r2" << true << 0;
}

void tst_frmVersion::iconGesture()
{
    QFETCH(QDate, date);
    QFETCH(QString, presses);
    QFETCH(bool, shown);
    QFETCH(int, armed);
    FakePlatform platform;
    platform.SetNow(QDateTime(date, QTime(12, 0)));
    ChronelContext context(platform);
    frmVersion window(context);
    window.show();
    // Visibility is checked with isVisible() below, which needs the window itself to be on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Taken by value, because the loop strips the "r" from its own copy.
    for (QString press : presses.split(u' ')) {
        // Read before the "r" is removed: "r2" gives the right button here and 2 below, while
        // toInt() on the unstripped text would give 0.
        const Qt::MouseButton button = press.startsWith(u'r') ? Qt::RightButton : Qt::LeftButton;
        const int shift = press.remove(u'r').toInt();
        Qt::KeyboardModifiers keys;
        // The state is a bit mask, so 3 sets Shift and Ctrl together.
        keys.setFlag(Qt::ShiftModifier, shift & 1);
        keys.setFlag(Qt::ControlModifier, shift & 2);
        keys.setFlag(Qt::AltModifier, shift & 4);
        QTest::mousePress(window.Image1, button, keys, QPoint(16, 16));
        QTest::mouseRelease(window.Image1, button, keys, QPoint(16, 16));
    }
    QCOMPARE(window.lblDeveloper->isVisible(), shown);
    QCOMPARE(window.EggArmed, qint16(armed));
}

void tst_frmVersion::okClosesAndNextOpeningStartsUnarmed()
{
    FakePlatform platform;
    platform.SetNow(QDateTime(QDate(1997, 7, 8), QTime(12, 0)));
    ChronelContext context(platform);
    {
        frmVersion window(context);
        // Queued before exec(), which blocks: the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, &window, [&window] {
            QTest::mousePress(window.Image1, Qt::LeftButton, Qt::ShiftModifier);
            QTest::mouseClick(window.Command1, Qt::LeftButton);
        });
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        // Closing leaves the state armed, so the 0 found in the next window comes from its
        // construction and not from a reset on closing.
        QCOMPARE(window.EggArmed, qint16(1));
    }
    frmVersion again(context);
    QCOMPARE(again.EggArmed, qint16(0));
    QVERIFY(again.lblDeveloper->isHidden());
    QCOMPARE(context.appState.MenuResult, qint16(0));
}

// Enter presses OK; Esc would press a cancel button, and there is none; the
// title bar closes the window as OK does.
void tst_frmVersion::keysAndTitleBar_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << "enter" << true;
    // A plain QDialog would close on Esc, so this row holds the window to staying open.
    QTest::newRow("Esc") << "escape" << false;
    QTest::newRow("title bar") << "close" << true;
}

void tst_frmVersion::keysAndTitleBar()
{
    QFETCH(QString, how);
    QFETCH(bool, closes);
    FakePlatform platform;
    ChronelContext context(platform);
    frmVersion window(context);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (how == QLatin1String("enter"))
        QTest::keyClick(&window, Qt::Key_Return);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        window.close();
    // The window was opened with show(), not exec(), so there is no dialog result to compare and
    // visibility tells whether it closed.
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(context.appState.MenuResult, qint16(0));
}

void tst_frmVersion::titleBarShowsTheProgramIcon()
{
    FakePlatform platform;
    ChronelContext context(platform);
    const frmVersion window(context);
    // QIcon has no comparison of its own, so both sides are compared as images.
    QCOMPARE(window.windowIcon().pixmap(32).toImage(), ProgramIcon().toImage());
}

QTEST_MAIN(tst_frmVersion)
#include "tst_frmVersion.moc"
