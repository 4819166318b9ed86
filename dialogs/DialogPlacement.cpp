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
    const double bottom = g.screen.bottom();
    const double right = g.screen.right();
    double top = g.clockTop + g.clockHeight;
    double left = g.anchorX;
    if (Passes(top, g.dialogHeight, bottom)) {
        if (placement == Placement::Flip)
            top = g.clockTop - g.dialogHeight;
        else
            top = top - (top + g.dialogHeight - bottom) - EdgeGap;
    }
    if (Passes(left, g.dialogWidth, right))
        left = left - (left + g.dialogWidth - right) - EdgeGap;
    return {left, top};
}

QPointF ChooserPosition(const ChooserGeometry& g)
{
    double top = g.ownerTop + ChooserOffset;
    double left = g.ownerLeft + ChooserOffset;
    if (Passes(top, g.chooserHeight, g.screen.bottom()))
        top -= ChooserMoveUp;
    if (Passes(left, g.chooserWidth, g.screen.right()))
        left -= ChooserMoveLeft;
    return {left, top};
}
