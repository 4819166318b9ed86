#pragma once

#include <QBasicTimer>
#include <QObject>

class QWidget;

// Keeps a window outside the window manager's management shown where it
// stands under a window manager that puts such a window where it was when
// it was mapped and never moves it after (weston): the window is mapped
// again after each move, beneath the toolkit, which keeps it shown. Not
// while a button is held: the new map ends the drag's hold on the pointer,
// and weston passes the rest of the drag to no window; a drag moves the
// window there for the X server alone. Nor did weston always show a window
// mapped before its surface was known to it: pictures with nothing changed
// follow each show.
class MapPlacedWindow : public QObject {
public:
    // From now on, for as long as the window lives; once for each window.
    static void Follow(QWidget& window);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    explicit MapPlacedWindow(QWidget& window);

    void Remap();
    void CommitPicture();

    QWidget& window_;
    bool remapPending_ = false;
    QBasicTimer commits_;
    int commitsLeft_ = 0;
};
