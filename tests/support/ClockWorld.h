#pragma once

#include "clock/frmChronel.h"
#include "tests/support/FakePlatform.h"
#include "ui/ChronelContext.h"

#include <QString>

#include <memory>

// A clock window started on the fake platform, with the store seeded first:
// `stored` maps "Section/Key" to the text the store holds before start-up.
// `screens` are the desktop's screens in pixels; none given, the fake's one.
struct ClockWorld {
    explicit ClockWorld(const QMap<QString, QString>& stored = {}, double twipsPerPixel = 15,
                        const QList<QRect>& screens = {});

    FakePlatform platform;
    ChronelContext context{platform};
    std::unique_ptr<frmChronel> clock;

    // Waits for the settings read at start-up to be written back, which
    // comes once the window is up: what a test counts from then is its own.
    bool StartWrittenBack();

    // The clock's screen position in pixels, as its twips place it.
    QPoint WindowPixels() const;
};
