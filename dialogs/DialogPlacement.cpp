#include "dialogs/DialogPlacement.h"

namespace {

// How far inside the screen's bottom or right edge a pulled-in dialog ends.
constexpr double EdgeGap = 100; // twips

// Twips from the owner's corner to the chooser's, and the fixed moves back.
constexpr double ChooserOffset = 1000;
constexpr double ChooserMoveUp = 2300;
constexpr double ChooserMoveLeft = 2000;

// The overflow tests add and compare in single precision, so a sum that only
// passes the edge in its low double-precision digits is not an overflow, and
// a dialog ending exactly on the edge stays where it is.
bool Passes(double start, double size, double edge)
{
    return static_cast<float>(start) + static_cast<float>(size) > static_cast<float>(edge);
}

} // namespace

QPointF DialogPosition(Placement placement, const PlacementGeometry& g)
{
    double top = g.clockTop + g.clockHeight;
    double left = g.anchorX;
    if (Passes(top, g.dialogHeight, g.screenHeight)) {
        if (placement == Placement::Flip)
            top = g.clockTop - g.dialogHeight;
        else
            top = top - (top + g.dialogHeight - g.screenHeight) - EdgeGap;
    }
    if (Passes(left, g.dialogWidth, g.screenWidth))
        left = left - (left + g.dialogWidth - g.screenWidth) - EdgeGap;
    return {left, top};
}

QPointF ChooserPosition(const ChooserGeometry& g)
{
    double top = g.ownerTop + ChooserOffset;
    double left = g.ownerLeft + ChooserOffset;
    if (Passes(top, g.chooserHeight, g.screenHeight))
        top -= ChooserMoveUp;
    if (Passes(left, g.chooserWidth, g.screenWidth))
        left -= ChooserMoveLeft;
    return {left, top};
}
