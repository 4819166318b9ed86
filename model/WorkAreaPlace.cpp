/*
 * Finds the least move that brings a wholly hidden window into a work area, by clamping its corner
 * into each area and keeping the closest result.
 */
#include "model/WorkAreaPlace.h"

#include <algorithm>
#include <limits>

namespace {

// The corner nearest `corner` from which a window of `size` lies within
// `area`, its top-left edges first where it cannot fit.
QPoint ClampedInto(const QPoint& corner, const QSize& size, const QRect& area)
{
    // For an area from 0 and 1920 wide, a window 300 wide at 2000 goes to 1620; one 2000 wide gets
    // the limit -80, which the outer max raises to 0.
    const int x = std::max(area.left(), std::min(corner.x(), area.left() + area.width() - size.width()));
    const int y = std::max(area.top(), std::min(corner.y(), area.top() + area.height() - size.height()));
    return {x, y};
}

} // namespace

std::optional<QPoint> PlaceInWorkArea(const QRect& window, const QList<QRect>& workAreas)
{
    if (workAreas.isEmpty()
        || std::any_of(workAreas.begin(), workAreas.end(), [&](const QRect& area) { return area.intersects(window); }))
        return std::nullopt;
    QPoint nearest = window.topLeft();
    qint64 shortest = std::numeric_limits<qint64>::max();
    for (const QRect& area : workAreas) {
        const QPoint place = ClampedInto(window.topLeft(), window.size(), area);
        const QPoint step = place - window.topLeft();
        const qint64 distance = qint64(step.x()) * step.x() + qint64(step.y()) * step.y();
        // Strictly less, so of two equally near areas the earlier wins.
        if (distance < shortest) {
            shortest = distance;
            nearest = place;
        }
    }
    return nearest;
}
