#pragma once

#include <QList>
#include <QRect>
#include <QRectF>

struct ChronelContext;

// Of `screens` (the primary first), the one that holds `window`, all in
// pixels: the one with the largest part of it. A tie goes to the earlier
// one, so a window that lies on no screen belongs to the primary. An empty
// rectangle when there is no screen.
QRect MonitorHolding(const QList<QRect>& screens, const QRect& window);

// The monitor the clock window stands on, twips. The dialogs and the message
// window read it as "the screen": they are placed on it and kept inside its
// edges. The primary monitor while there is no clock window.
QRectF ClockMonitor(const ChronelContext& context);
