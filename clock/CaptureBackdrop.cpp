// The clock's background is a still copy of the desktop under it, taken while
// the window is hidden, so the text seems to stand on the desktop itself.

#include "clock/frmChronel.h"

#include "clock/BackdropSurface.h"
#include "model/Rounding.h"
#include "ui/ChronelContext.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace {

// Twips to whole screen pixels, halves to the even neighbour.
int Pixels(double twips, double twipsPerPixel)
{
    return static_cast<int>(std::clamp(RoundHalfEven(twips / twipsPerPixel), double(INT_MIN / 2), double(INT_MAX / 2)));
}

} // namespace

void frmChronel::CaptureBackdrop()
{
    Platform& platform = context_.platform;
    hide();
    QCoreApplication::processEvents();

    const double perPixelX = platform.TwipsPerPixelX();
    const double perPixelY = platform.TwipsPerPixelY();
    // A block as large as the whole screen from the window's corner; the
    // surface keeps the part that fits.
    const QRect block(Pixels(left_, perPixelX), Pixels(top_, perPixelY),
                      Pixels(platform.ScreenWidth(), perPixelX), Pixels(platform.ScreenHeight(), perPixelY));
    const QPixmap copy = platform.CopyDesktop(block, *this);
    // A failed copy leaves the surface as it was.
    if (!copy.isNull())
        picChronel->DrawCopy(copy);
    platform.SkipTaskbar(*this);
    show();
}
