#include "model/MonitorWorkArea.h"

#include <algorithm>

namespace {

enum Value { Left, Right, Top, Bottom, LeftStart, LeftEnd, RightStart, RightEnd, TopStart, TopEnd, BottomStart, BottomEnd };

// A strut's value as a coordinate: one beyond every screen stays beyond it, within int.
int Pixels(uint32_t value)
{
    return static_cast<int>(std::min<uint32_t>(value, 1U << 24));
}

// The rectangle of the screen that one edge's part of a strut reserves;
// empty where it reserves nothing there.
QRect Reserved(const PanelStrut& strut, Value edge, const QSize& screen)
{
    const int size = Pixels(strut[edge]);
    const int first = Pixels(strut[LeftStart + 2 * edge]);
    const int length = Pixels(strut[LeftEnd + 2 * edge]) - first + 1;
    switch (edge) {
    case Left:
        return {0, first, size, length};
    case Right:
        return {screen.width() - size, first, size, length};
    case Top:
        return {first, 0, length, size};
    default:
        return {first, screen.height() - size, length, size};
    }
}

} // namespace

QRect MonitorWorkArea(const QRect& monitor, const QList<PanelStrut>& struts, const QSize& screen)
{
    QRect area = monitor;
    for (const PanelStrut& strut : struts) {
        for (const Value edge : {Left, Right, Top, Bottom}) {
            const QRect reserved = Reserved(strut, edge, screen);
            if (!reserved.intersects(monitor))
                continue;
            if (edge == Left)
                area.setLeft(std::max(area.left(), reserved.right() + 1));
            else if (edge == Right)
                area.setRight(std::min(area.right(), reserved.left() - 1));
            else if (edge == Top)
                area.setTop(std::max(area.top(), reserved.bottom() + 1));
            else
                area.setBottom(std::min(area.bottom(), reserved.top() - 1));
        }
    }
    return area;
}
