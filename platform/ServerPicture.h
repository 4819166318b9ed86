#pragma once

#include "platform/Platform.h"

#include <memory>

class QImage;
class QWidget;

// A picture the X server keeps for a window, as a pixmap of the window's
// depth. Null off X11, before the window has its native window, and for an
// image the server could not take in one request or whose pixels are not
// laid out as the window's are.
std::unique_ptr<KeptPicture> KeepServerPicture(QWidget& window, const QImage& image);
