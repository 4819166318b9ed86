#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <memory>

class QImage;
class QWidget;

// Pictures the X server keeps for a window, each a pixmap of the window's
// depth.
class ServerPictures {
public:
    // Null off X11, before the window has its native window, and for an
    // image the server could not take in one request or whose pixels are
    // not laid out as the window's are.
    std::unique_ptr<KeptPicture> Keep(QWidget& window, const QImage& image);
    // Flushes the connection: the copies of the pictures shown go out.
    void Send();

private:
    // The depth of the native window last asked for: a window keeps its
    // depth for its life, and asking costs a round trip to the server for
    // each new picture otherwise. A native window made anew has a new id.
    uint32_t window_ = 0;
    uint8_t depth_ = 0;
};
