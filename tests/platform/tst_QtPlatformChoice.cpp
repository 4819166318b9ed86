/*
 * Checks the choice of Qt platform plugin as a table of cases. Each row gives a requested platform
 * and whether a Wayland and an X11 display exist, and names the platform string expected back; the
 * one test function runs once per row and compares. The rule the rows pin down is that a request
 * for Wayland, or none in a Wayland session, turns into xcb as soon as an X11 display is there
 * too.
 */
#include "platform/QtPlatformChoice.h"

#include <QtTest>

class tst_QtPlatformChoice : public QObject {
    Q_OBJECT

private slots:
    void chosenPlatform_data();
    void chosenPlatform();
};

void tst_QtPlatformChoice::chosenPlatform_data()
{
    QTest::addColumn<QByteArray>("requested");
    QTest::addColumn<bool>("waylandDisplay");
    QTest::addColumn<bool>("x11Display");
    QTest::addColumn<QByteArray>("chosen");

    QTest::newRow("an X11 session: Qt's own choice") << QByteArray() << false << true << QByteArray();
    QTest::newRow("a Wayland session with XWayland") << QByteArray() << true << true << QByteArray("xcb");
    QTest::newRow("the session asks for Wayland, XWayland is there: only X11 places the clock")
        << QByteArray("wayland") << true << true << QByteArray("xcb");
    // The first entry decides, and its suffix and options don't hide that it is Wayland. The whole
    // list gives way to plain xcb.
    QTest::newRow("Wayland with options first in a list, XWayland is there")
        << QByteArray("wayland-egl:foo;xcb") << true << true << QByteArray("xcb");
    QTest::newRow("Wayland asked for, no XWayland: natively")
        << QByteArray("wayland") << true << false << QByteArray("wayland");
    QTest::newRow("a Wayland session without XWayland: natively, not an X server that is not there")
        << QByteArray() << true << false << QByteArray("wayland");
    QTest::newRow("xcb named on purpose is kept") << QByteArray("xcb") << true << true << QByteArray("xcb");
    // The answer is the request unchanged, fallback included, not just its first entry.
    QTest::newRow("xcb first in a list is kept")
        << QByteArray("xcb;wayland") << true << true << QByteArray("xcb;wayland");
    QTest::newRow("offscreen for a test is kept, also without any display")
        << QByteArray("offscreen") << true << false << QByteArray("offscreen");
    QTest::newRow("no display at all: nothing to choose") << QByteArray() << false << false << QByteArray();
}

void tst_QtPlatformChoice::chosenPlatform()
{
    QFETCH(QByteArray, requested);
    QFETCH(bool, waylandDisplay);
    QFETCH(bool, x11Display);
    QFETCH(QByteArray, chosen);
    QCOMPARE(ChosenQtPlatform(requested, waylandDisplay, x11Display), chosen);
}

// No application object is needed: the choice depends on the three arguments alone.
QTEST_APPLESS_MAIN(tst_QtPlatformChoice)
#include "tst_QtPlatformChoice.moc"
