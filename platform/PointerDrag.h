#pragma once

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <deque>

// A window's moves made with one ConfigureWindow of its x and y, nothing
// awaited. The toolkit's own move also rewrites WM_NORMAL_HINTS, which the
// window manager reads back, and asks for _NET_FRAME_EXTENTS and waits for
// the answer; and each ConfigureNotify the window manager sends back makes
// it ask for the frame again. Per step of a drag that was most of what the
// drag cost the program, the X server and the window manager.
//
// The window manager's word that the window stands where it was asked is no
// news and is kept from the toolkit, whose idea of the place then stays the
// one before the moves: the caller tells it the place once the moves end. A
// place or a size other than asked reaches the toolkit as usual.
class WindowMoves final : public QAbstractNativeEventFilter {
public:
    // Watches the X server's events from now on; the filter leaves them at
    // its destruction.
    WindowMoves();
    WindowMoves(const WindowMoves&) = delete;
    WindowMoves& operator=(const WindowMoves&) = delete;

    // Puts a shown window's corner at `corner` (the toolkit's pixels). Not
    // shown, or off X11, the toolkit moves it.
    void Move(QWidget& window, const QPoint& corner);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Asked {
        QPoint place; // device pixels
        std::chrono::steady_clock::time_point when;
    };

    void ForgetUnanswered();

    // The window moved last and the places asked of the X server whose echo
    // has not come yet, the oldest first.
    QPointer<QWidget> window_;
    std::deque<Asked> asked_;
};
