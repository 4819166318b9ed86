#include "platform/MapPlacedWindow.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// What reaches the window's widget of the pointer events sent to its window
// system's window.
class PointerLog : public QWidget {
public:
    QList<QPointF> globals;

protected:
    void mousePressEvent(QMouseEvent* event) override { globals << event->globalPosition(); }
    void mouseMoveEvent(QMouseEvent* event) override { globals << event->globalPosition(); }
    void mouseReleaseEvent(QMouseEvent* event) override { globals << event->globalPosition(); }
};

class tst_MapPlacedWindow : public QObject {
    Q_OBJECT

private slots:
    void pointerDuringAPressIsReckonedFromThePlaceAtThePress();
};

namespace {

// An event as XWayland reports it: the screen position from where the X
// server has the window now.
void Send(QWidget& window, QEvent::Type type, QPoint inWindow, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(inWindow), QPointF(inWindow), QPointF(window.pos() + inWindow), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

} // namespace

void tst_MapPlacedWindow::pointerDuringAPressIsReckonedFromThePlaceAtThePress()
{
    PointerLog window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(300, 200, 160, 24);
    window.setMouseTracking(true);
    window.winId();
    MapPlacedWindow::Follow(window);
    MapPlacedWindow::Follow(window); // once for each window, however often asked
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Weston keeps showing the window at 300, 200 while the drag moves it
    // for the X server; the pointer goes 12, 8 and then 24, 16 from the press.
    Send(window, QEvent::MouseButtonPress, {10, 12}, Qt::LeftButton, Qt::LeftButton);
    window.move(312, 208);
    Send(window, QEvent::MouseMove, {22, 20}, Qt::NoButton, Qt::LeftButton);
    window.move(324, 216);
    Send(window, QEvent::MouseMove, {34, 28}, Qt::NoButton, Qt::LeftButton);
    Send(window, QEvent::MouseButtonRelease, {34, 28}, Qt::LeftButton, Qt::NoButton);
    // Mapped at its new place after the release, the window shows where the
    // X server has it: a move without a button is as reported.
    Send(window, QEvent::MouseMove, {11, 12}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(window.globals, (QList<QPointF>{{310, 212}, {322, 220}, {334, 228}, {334, 228}, {335, 228}}));

    // A press after a release that never came starts from where the window
    // stands then.
    window.globals.clear();
    Send(window, QEvent::MouseButtonPress, {10, 12}, Qt::LeftButton, Qt::LeftButton);
    window.move(400, 300);
    Send(window, QEvent::MouseButtonPress, {20, 12}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(window.globals, (QList<QPointF>{{334, 228}, {420, 312}}));
}

QTEST_MAIN(tst_MapPlacedWindow)
#include "tst_MapPlacedWindow.moc"
