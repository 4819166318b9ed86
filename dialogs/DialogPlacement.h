#pragma once

#include <QPointF>
#include <QRectF>

// The screen these rules keep a window on is the monitor that holds the
// clock: its bottom and right edges lie where that monitor's do.

// How a dialog that would pass the screen's bottom is kept on the screen.
enum class Placement {
    Flip, // stand directly above the clock
    Pull, // pull up until the bottom edge is 100 twips above the screen's bottom
};

// Everything the placement looks at, all in twips in the desktop's
// coordinates. The dialog's size is its outer size: client area plus the
// window manager's title bar and frame.
struct PlacementGeometry {
    double clockTop = 0;
    double clockHeight = 0;
    double anchorX = 0;      // the screen x of the right click that opened the menu
    double dialogWidth = 0;
    double dialogHeight = 0;
    QRectF screen;           // the clock's monitor
};

// The top-left corner of the dialog's outer frame, in twips: under the clock
// at the click's x, moved up (Flip or Pull) when it would pass the bottom and
// left when it would pass the right edge. Nothing keeps it from leaving the
// screen at the top or the left.
QPointF DialogPosition(Placement placement, const PlacementGeometry& geometry);

// Everything the chooser's placement looks at, all in twips; sizes are
// outer sizes, as above.
struct ChooserGeometry {
    double ownerLeft = 0;    // the outer corner of the dialog that opens it
    double ownerTop = 0;
    double chooserWidth = 0;
    double chooserHeight = 0;
    QRectF screen;           // the clock's monitor
};

// The top-left corner of the chooser's outer frame, in twips: 1000 right of
// and below its owner's corner, moved back once by a fixed amount (2300 up,
// 2000 left) where it would pass the screen's bottom or right edge, whether
// or not that brings it back onto the screen.
QPointF ChooserPosition(const ChooserGeometry& geometry);
