/*
 * Checks three predicates that map a window manager's name to how it treats a program's windows.
 * The data method gives one row per name with the three expected answers, and Qt Test runs the
 * test method once for each row, which reads the values back by column name. The predicates take
 * nothing but the name, so the test runs without an application object or a display.
 */
#include "platform/UnplacingWindowManagers.h"

#include <QtTest>

class tst_UnplacingWindowManagers : public QObject {
    Q_OBJECT

private slots:
    void windowManagers_data();
    void windowManagers();
};

void tst_UnplacingWindowManagers::windowManagers_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("unplaces");
    QTest::addColumn<bool>("placesOnlyAtMap");
    QTest::addColumn<bool>("dropsPressedPointer");

    QTest::newRow("sway's XWayland: centres and floats a managed window") << QByteArray("wlroots wm") << true
                                                                          << false << true;
    QTest::newRow("weston's XWayland: frames it where the X server cannot see")
        << QByteArray("Weston WM") << true << true << false;
    QTest::newRow("KWin keeps it below, on X11 and on XWayland") << QByteArray("KWin") << false << false << false;
    QTest::newRow("mutter, on X11 and on XWayland") << QByteArray("Mutter") << false << false << false;
    QTest::newRow("openbox") << QByteArray("Openbox") << false << false << false;
    // Fails any predicate that matches by prefix: "Weston WM" answers true to the first two, this
    // longer name to none.
    QTest::newRow("a name that only begins like weston's") << QByteArray("Weston WM 2") << false << false << false;
    // A null QByteArray, with no name to compare at all.
    QTest::newRow("no window manager") << QByteArray() << false << false << false;
}

void tst_UnplacingWindowManagers::windowManagers()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, unplaces);
    QFETCH(bool, placesOnlyAtMap);
    QFETCH(bool, dropsPressedPointer);
    QCOMPARE(WindowManagerUnplacesWidgets(name), unplaces);
    QCOMPARE(WindowManagerPlacesOnlyAtMap(name), placesOnlyAtMap);
    QCOMPARE(WindowManagerDropsPressedPointer(name), dropsPressedPointer);
}

QTEST_APPLESS_MAIN(tst_UnplacingWindowManagers)
#include "tst_UnplacingWindowManagers.moc"
