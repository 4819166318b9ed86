#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/Xcb.h"

#include <xcb/xinput.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QSocketNotifier;
class QWindow;

// A drag of a top-level window by the pointer, at one wake of the program
// and one request to the X server for each motion.
//
// Qt reads its X connection on a thread of its own, which wakes the event
// thread for every event. Each motion of a drag brought two pointer events
// (the device's and the core pointer's) and then the window manager's word
// that the window stood where it was asked, and Qt answered that word by
// asking for the window's frame and waiting: four wakes and a round trip a
// motion, most of what a drag cost. So, from the first move of a drag until
// its last button is up:
// - the pointer is held by an X connection of the program's own, which the
//   event thread reads itself, and its events reach the window as the
//   toolkit's pointer events;
// - each move is one ConfigureWindow of x and y, nothing awaited (the
//   drag waits once, at its start, for what the toolkit's connection hears);
// - the toolkit's connection hears nothing of the window's place, and the
//   toolkit's idea of it stays the one before the drag: the caller tells it
//   the place once the buttons are up.
// Where the pointer cannot be held (the connection is not open yet, or
// another hold came first) the toolkit's own events carry the drag, with the
// same moves.
class PointerDrag final : public QObject {
public:
    PointerDrag();
    ~PointerDrag() override;
    PointerDrag(const PointerDrag&) = delete;
    PointerDrag& operator=(const PointerDrag&) = delete;

    // Puts a shown window's corner at `corner` (the toolkit's pixels); while
    // a button is held on it, as a step of its drag. Not shown, or off X11,
    // the toolkit moves it.
    void Move(QWidget& window, const QPoint& corner);

    // Where the drag of `window` put it last, while the drag lasts: the
    // toolkit's idea of the place is the one before the drag until then.
    std::optional<QPoint> Placed(const QWidget& window) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Begin(QWidget& window);
    void End();
    void HoldPointer();
    void ReadHeld();
    void SelectToolkitPointerEvents(bool selected);
    void HandOn(const xcb_generic_event_t& event);

    xcb_connection_t* qtConnection_ = nullptr;
    // The program's own connection, opened off the event thread at the first
    // drag: opening reads the X authority file.
    std::thread opening_;
    std::atomic<xcb_connection_t*> opened_{nullptr};
    xcb_connection_t* own_ = nullptr;
    std::unique_ptr<QSocketNotifier> ownEvents_;

    // The window dragged, while a drag lasts.
    QPointer<QWidget> window_;
    QPointer<QWindow> handle_;
    xcb_window_t id_ = XCB_WINDOW_NONE;
    QPoint placed_;
    uint32_t toolkitMask_ = 0;
    ReplyPtr<xcb_input_xi_get_selected_events_reply_t> toolkitSelections_{nullptr, &std::free};
    // The toolkit's pointer and the devices that move it.
    std::vector<uint16_t> toolkitPointers_;
    bool held_ = false;
    // The hold asked for and not answered yet.
    bool holdAsked_ = false;
    xcb_grab_pointer_cookie_t holdCookie_{};
};
