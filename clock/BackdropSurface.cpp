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
    // screen's.
    surface_ = copy.copy(QRect(QPoint(0, 0), size()));
    update();
}

void BackdropSurface::paintEvent(QPaintEvent* event)
{
    if (surface_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(event->rect(), surface_, event->rect());
}
