#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

#include <vector>

class QWidget;

// Holds a window that stands on the desktop to what it asked for once the
// window manager has mapped it. Some window managers change it at the map:
// KWin puts the window on the current workspace only, whatever its
// _NET_WM_DESKTOP said, and KWin and mutter mark a window that appears
// under the focused one without taking the focus as demanding attention.
// Each such change is answered with the request EWMH gives a mapped window
// (_NET_WM_DESKTOP, _NET_WM_STATE), once per show, so that a window manager
// that refuses is not asked over and over.
class DesktopStateKeeper final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // The atoms of the properties it reads and writes, asked for by the
    // caller with its own.
    struct PropertyAtoms {
        xcb_atom_t state;
        xcb_atom_t workspace;
        xcb_atom_t demandsAttention;
    };

    // Watches `window` for as long as it lives; `states` are the
    // _NET_WM_STATE atoms it keeps.
    DesktopStateKeeper(QWidget& window, std::vector<xcb_atom_t> states, PropertyAtoms atoms);
    ~DesktopStateKeeper() override;
    DesktopStateKeeper(const DesktopStateKeeper&) = delete;
    DesktopStateKeeper& operator=(const DesktopStateKeeper&) = delete;

    // The window is about to be shown anew: each request may be made again.
    void Rearm();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void KeepStates(xcb_window_t window);
    void KeepOnAllWorkspaces(xcb_window_t window);
    void Request(xcb_window_t window, xcb_atom_t type, std::initializer_list<uint32_t> data) const;

    QWidget& window_;
    xcb_connection_t* connection_;
    std::vector<xcb_atom_t> states_;
    xcb_atom_t state_ = XCB_ATOM_NONE;
    xcb_atom_t workspace_ = XCB_ATOM_NONE;
    xcb_atom_t demandsAttention_ = XCB_ATOM_NONE;
    bool statesAsked_ = false;
    bool attentionRemoved_ = false;
    bool workspacesAsked_ = false;
};
