/*
 * Turns the clock window's twips into pixels, picks the screen that it overlaps most and turns
 * that screen's rectangle back into twips, each axis by its own factor.
 */
#include "ui/ClockMonitor.h"

#include "platform/Platform.h"
#include "ui/ChronelContext.h"
#include "ui/ClockWindow.h"
#include "ui/Twips.h"

namespace {

qint64 Area(const QRect& rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

QRect MonitorHolding(const QList<QRect>& screens, const QRect& window)
{
    // value(0) gives an empty rectangle for an empty list.
    QRect holding = screens.value(0);
    qint64 largest = 0;
    for (const QRect& screen : screens) {
        const qint64 part = Area(screen.intersected(window));
        // Strictly greater, starting from 0: of two equal parts the earlier screen stays, and no
        // overlap at all leaves the first.
        if (part > largest) {
            largest = part;
            holding = screen;
        }
    }
    return holding;
}

QRectF ClockMonitor(const ChronelContext& context)
{
    const Twips twips(context.platform);
    const ClockWindow* clock = context.clockWindow;
    const QRect window = clock ? twips.Rect(clock->WindowLeft(), clock->WindowTop(), clock->WindowWidth(),
                                            clock->WindowHeight())
                               : QRect();
    const QRect monitor = MonitorHolding(context.platform.ScreenAreas(), window);
    return {twips.FromX(monitor.x()), twips.FromY(monitor.y()), twips.FromX(monitor.width()),
            twips.FromY(monitor.height())};
}
