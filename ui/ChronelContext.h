#pragma once

#include "model/Settings.h"

#include <QDialog>
#include <QPointer>

class ClockWindow;
class Platform;

// The one place the windows share: the settings, the state of a menu cycle,
// the platform and the clock window. Every window receives it in its
// constructor; there are no other process-wide values.
struct ChronelContext {
    explicit ChronelContext(Platform& platform) : platform(platform) {}
    // Takes the message window along when it is still open.
    ~ChronelContext();
    ChronelContext(const ChronelContext&) = delete;
    ChronelContext& operator=(const ChronelContext&) = delete;

    Settings settings;
    AppState appState;
    Platform& platform;

    // The message window while it is open; at most one exists. Only the
    // message window's own code puts one here.
    QPointer<QDialog> messageWindow;

    // The clock window while it exists: the dialogs stand on its monitor.
    // Only the clock window puts itself here, and takes itself away.
    const ClockWindow* clockWindow = nullptr;
};
