#include "clock/BackdropSurface.h"

#include <QPainter>
#include <QPaintEvent>

BackdropSurface::BackdropSurface(QWidget* parent) : QWidget(parent)
{
    // The system window colour, as the box's background.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void BackdropSurface::DrawCopy(const QPixmap& copy)
{
    // Keeping only what fits holds memory to the window's size, not the
    // screen's. The copy counts device pixels (two per pixel at a ratio of
    // 2), and so is drawn pixel for pixel where it was read.
    const qreal ratio = copy.devicePixelRatio();
    surface_ = copy.copy(QRect(QPoint(0, 0), size() * ratio));
    surface_.setDevicePixelRatio(ratio);
    update();
    emit SurfaceChanged();
}

void BackdropSurface::SetTransparent(bool transparent)
{
    setAutoFillBackground(!transparent);
    if (transparent)
        surface_ = QPixmap();
    update();
    emit SurfaceChanged();
}

void BackdropSurface::paintEvent(QPaintEvent*)
{
    if (surface_.isNull())
        return;
    // The painter is clipped to the part that needs painting.
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), surface_);
}
