/*
 * Adds or removes the margins from WindowFrame in pixels, the unit of Qt's geometry, and converts
 * to or from twips at the outer end.
 */
#include "dialogs/OuterFrame.h"

#include "platform/Platform.h"
#include "ui/Twips.h"

#include <QWidget>

QPointF OuterCorner(Platform& platform, const QWidget& window)
{
    const Twips twips(platform);
    const QMargins frame = platform.WindowFrame(window);
    // geometry() excludes the frame: a client left of 108 with an 8 pixel border gives an outer
    // left of 100.
    return {twips.FromX(window.geometry().left() - frame.left()), twips.FromY(window.geometry().top() - frame.top())};
}

QSizeF OuterSize(Platform& platform, const QWidget& window)
{
    const Twips twips(platform);
    const QMargins frame = platform.WindowFrame(window);
    return {twips.FromX(window.width() + frame.left() + frame.right()),
            twips.FromY(window.height() + frame.top() + frame.bottom())};
}

void MoveOuterCorner(Platform& platform, QWidget& window, const QPointF& corner)
{
    const Twips twips(platform);
    const QMargins frame = platform.WindowFrame(window);
    const QPoint client = twips.Point(corner.x(), corner.y()) + QPoint(frame.left(), frame.top());
    // setGeometry positions the client area, whereas move would count the frame of a top-level
    // window.
    window.setGeometry(QRect(client, window.size()));
}
