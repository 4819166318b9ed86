#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPoint>

class QWidget;
class QWindow;

// Keeps a window outside the window manager's management shown where it
// stands under a window manager that puts such a window where it was when
// it was mapped and never moves it after (weston): the window is mapped
// again after each move, beneath the toolkit, which keeps it shown. Not
// while a button is held: the new map ends the drag's hold on the pointer,
// and weston passes the rest of the drag to no window; a drag moves the
// window there for the X server alone, and the window is mapped again at
// the release. Nor did weston always show a window mapped before its
// surface was known to it: pictures with nothing changed follow each show.
//
// While the button is held, XWayland reckons the pointer's screen position
// from where the X server has the window, which the drag has moved, not
// from where weston shows it: the pointer seemed to run ahead at twice its
// pace. Its position in the window stays true to the window as shown, so
// the screen position the toolkit hands on is taken from that and from
// where the window stood at the press.
class MapPlacedWindow : public QObject {
public:
    // From now on, for as long as the window lives; once for each window.
    static void Follow(QWidget& window);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    explicit MapPlacedWindow(QWidget& window);

    void RemapSoon();
    void Remap();
    void CommitPicture();
    // True when it handed on a mended copy of the event instead.
    bool MendPointer(QWindow& handle, QEvent& event);

    QWidget& window_;
    bool remapPending_ = false;
    // A button is held since a press on the window; where the window stood then.
    bool pressed_ = false;
    QPoint shownAt_;
    bool mending_ = false;
    QBasicTimer commits_;
    int commitsLeft_ = 0;
};
