#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

// Where a window with no title bar and no taskbar entry goes so that the user
// can reach it: one that shows no part of itself in the work areas (the
// screens less the panels' struts) moves to the nearest place where all of
// it is inside one, in pixels; one that shows any part stays, nullopt. A
// window larger than every work area keeps its top-left corner inside.
std::optional<QPoint> PlaceInWorkArea(const QRect& window, const QList<QRect>& workAreas);
