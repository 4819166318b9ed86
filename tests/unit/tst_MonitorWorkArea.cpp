#include "model/MonitorWorkArea.h"

#include <QtTest>

class tst_MonitorWorkArea : public QObject {
    Q_OBJECT

private slots:
    void aPanelTakesItsStrutFromTheMonitorsItLiesOn_data();
    void aPanelTakesItsStrutFromTheMonitorsItLiesOn();
};

Q_DECLARE_METATYPE(PanelStrut)

// Two 1024 x 768 monitors side by side on a 2048 x 768 screen.
const QSize Screen(2048, 768);
const QRect LeftMonitor(0, 0, 1024, 768);
const QRect RightMonitor(1024, 0, 1024, 768);

// A 40-pixel panel along the top of the left monitor, and one of the right.
const PanelStrut TopOfLeft{0, 0, 40, 0, 0, 0, 0, 0, 0, 1023, 0, 0};
const PanelStrut TopOfRight{0, 0, 40, 0, 0, 0, 0, 0, 1024, 2047, 0, 0};
// A 30-pixel panel down the left edge of the screen, one along the right
// edge and one along the bottom of the right monitor.
const PanelStrut LeftEdge{30, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0};
const PanelStrut RightEdge{0, 30, 0, 0, 0, 0, 0, 767, 0, 0, 0, 0};
const PanelStrut BottomOfRight{0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 1024, 2047};

void tst_MonitorWorkArea::aPanelTakesItsStrutFromTheMonitorsItLiesOn_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QList<PanelStrut>>("struts");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("no panel") << LeftMonitor << QList<PanelStrut>() << LeftMonitor;
    QTest::newRow("the top panel of the monitor") << LeftMonitor << QList{TopOfLeft} << QRect(0, 40, 1024, 728);
    QTest::newRow("the other monitor's top panel") << LeftMonitor << QList{TopOfRight} << LeftMonitor;
    QTest::newRow("the top panel of the right monitor") << RightMonitor << QList{TopOfRight}
                                                         << QRect(1024, 40, 1024, 728);
    QTest::newRow("the left edge of the screen, on the left monitor") << LeftMonitor << QList{LeftEdge}
                                                                       << QRect(30, 0, 994, 768);
    QTest::newRow("the left edge of the screen, off the right monitor") << RightMonitor << QList{LeftEdge}
                                                                         << RightMonitor;
    QTest::newRow("the right edge of the screen") << RightMonitor << QList{RightEdge} << QRect(1024, 0, 994, 768);
    QTest::newRow("two panels of one monitor") << RightMonitor << QList{TopOfRight, BottomOfRight}
                                                << QRect(1024, 40, 1024, 698);
}

void tst_MonitorWorkArea::aPanelTakesItsStrutFromTheMonitorsItLiesOn()
{
    QFETCH(QRect, monitor);
    QFETCH(QList<PanelStrut>, struts);
    QFETCH(QRect, expected);
    QCOMPARE(MonitorWorkArea(monitor, struts, Screen), expected);
}

QTEST_APPLESS_MAIN(tst_MonitorWorkArea)
#include "tst_MonitorWorkArea.moc"
