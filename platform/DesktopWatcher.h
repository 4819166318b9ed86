#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

#include <functional>

class QScreen;

// What the desktop shows behind the program's windows, and when that may
// have changed on its own.

// Tells when the desktop's picture may have changed without the program:
// a wallpaper setter named a new root pixmap (_XROOTPMAP_ID,
// ESETROOT_PMAP_ID), a screen came, went or changed its size (RandR), or a
// compositing manager started or stopped. Every event is passed on as it
// comes; one wallpaper change sets both properties.
class DesktopWatcher final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    DesktopWatcher();
    ~DesktopWatcher() override;
    DesktopWatcher(const DesktopWatcher&) = delete;
    DesktopWatcher& operator=(const DesktopWatcher&) = delete;

    // Starts watching; `changed` runs on the event thread at every change.
    void OnDesktopChange(std::function<void()> changed);

    // Whether a compositing manager draws the desktop: on X11 the selection
    // _NET_WM_CM_S<screen> has an owner (so also under XWayland in a Wayland
    // session); a Wayland session always composites. A translucent window
    // then shows, live, whatever lies behind it. Once watching, the
    // selection's atom is known and this is one round trip.
    bool Composited() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void WatchX11();
    void WatchScreen(QScreen* screen);
    void Changed();

    std::function<void()> changed_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t rootPixmap_ = XCB_ATOM_NONE;
    xcb_atom_t setRootPixmap_ = XCB_ATOM_NONE;
    xcb_atom_t compositorSelection_ = XCB_ATOM_NONE;
    // The code of the first XFixes event; 0 while XFixes is not watched.
    uint8_t xfixesFirstEvent_ = 0;
};
