#include "platform/Screen.h"

#include <QApplication>
#include <QtTest>

Q_DECLARE_METATYPE(MousePointer)

class tst_Screen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsEachAxisOfTheResolution();
    void setsOneOverrideAtATime_data();
    void setsOneOverrideAtATime();
};

// The screen's resolution differs across and down only on the tests' own
// platform: on any other, both axes read alike and the test would show
// nothing, so it runs there or fails.
void tst_Screen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("unequaldpi"));
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("unequal-dpi"));
}

// 96 DPI across and 192 DPI down.
void tst_Screen::readsEachAxisOfTheResolution()
{
    QCOMPARE(TwipsPerPixelX(), 15.0);
    QCOMPARE(TwipsPerPixelY(), 7.5);
}

// Pointers set one after the other, and what the whole screen shows then.
void tst_Screen::setsOneOverrideAtATime_data()
{
    QTest::addColumn<QList<MousePointer>>("pointers");
    QTest::addColumn<int>("shape"); // -1: no override, every window's own pointer
    using P = MousePointer;
    QTest::newRow("hourglass while a dialog loads") << QList<P>{P::Hourglass} << int(Qt::WaitCursor);
    QTest::newRow("arrow with hourglass for a quick exit") << QList<P>{P::ArrowHourglass} << int(Qt::BusyCursor);
    QTest::newRow("the arrow gives the windows their own back") << QList<P>{P::Hourglass, P::Arrow} << -1;
    // Qt stacks override cursors, so three pushes would need three restores. One Arrow leaves none
    // only if the calls do not pile up.
    QTest::newRow("one arrow undoes any number of calls")
        << QList<P>{P::Hourglass, P::ArrowHourglass, P::Hourglass, P::Arrow} << -1;
    QTest::newRow("the last one set shows") << QList<P>{P::Hourglass, P::ArrowHourglass} << int(Qt::BusyCursor);
    QTest::newRow("an arrow without an override changes nothing") << QList<P>{P::Arrow} << -1;
}

void tst_Screen::setsOneOverrideAtATime()
{
    QFETCH(QList<MousePointer>, pointers);
    QFETCH(int, shape);
    for (MousePointer pointer : pointers)
        SetMousePointer(pointer);
    const QCursor* shown = QGuiApplication::overrideCursor();
    // Without an override the pointer is null. -1 cannot be mistaken for a shape, since
    // Qt::ArrowCursor is 0.
    QCOMPARE(shown ? int(shown->shape()) : -1, shape);
    // The override belongs to the application and would last into the next row.
    SetMousePointer(MousePointer::Arrow);
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(tst_Screen)
#include "tst_Screen.moc"
