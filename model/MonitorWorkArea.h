#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>

// What a panel reserves at the edges of the X screen: the twelve values of
// its _NET_WM_STRUT_PARTIAL (left, right, top, bottom widths, each counted
// from that edge of the whole screen, then the start and end of each along
// its edge), in pixels.
using PanelStrut = std::array<uint32_t, 12>;

// The part of `monitor` that no panel's strut covers, in pixels of the
// screen `screen` wide and high; all of it without struts. The one work area
// a window manager publishes (_NET_WORKAREA) covers all monitors, so a panel
// on one of them takes its height from every other one as well.
QRect MonitorWorkArea(const QRect& monitor, const QList<PanelStrut>& struts, const QSize& screen);
