#include "tests/support/ClockWorld.h"

#include <cmath>

ClockWorld::ClockWorld(const QMap<QString, QString>& stored, double twipsPerPixel)
{
    platform.twipsPerPixelX = twipsPerPixel;
    platform.twipsPerPixelY = twipsPerPixel;
    platform.store.values = stored;
    clock = std::make_unique<frmChronel>(context);
    clock->Load();
}

QPoint ClockWorld::WindowPixels() const
{
    return {static_cast<int>(std::lround(clock->WindowLeft() / platform.twipsPerPixelX)),
            static_cast<int>(std::lround(clock->WindowTop() / platform.twipsPerPixelY))};
}
