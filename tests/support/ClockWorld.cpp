/*
 * Starts a clock window on the fake platform, with metrics, screens and stored settings in place
 * before the window is created and loaded, so that start-up already sees them.
 */
#include "tests/support/ClockWorld.h"

#include "ui/Twips.h"

#include <QTest>

ClockWorld::ClockWorld(const QMap<QString, QString>& stored, double twipsPerPixel, const QList<QRect>& screens)
{
    platform.twipsPerPixelX = twipsPerPixel;
    platform.twipsPerPixelY = twipsPerPixel;
    if (!screens.isEmpty())
        platform.screenAreas = screens;
    platform.store.values = stored;
    clock = std::make_unique<frmChronel>(context);
    clock->Load();
}

bool ClockWorld::StartWrittenBack()
{
    // Keeps events running while it waits; false means no commit came within the default timeout.
    return QTest::qWaitFor([this] { return platform.store.commits > 0; });
}

QPoint ClockWorld::WindowPixels() const
{
    return Twips(platform.twipsPerPixelX, platform.twipsPerPixelY).Point(clock->WindowLeft(), clock->WindowTop());
}
