#pragma once

#include "model/ClockWindowState.h"

class ClockFaceLabel;

// What the menu and its dialogs may reach of the clock window: its position
// and size in twips, and the two labels whose face, size and colours the
// settings dialog reads and restyles. The dialogs know the clock only
// through this, so they build without the clock window.
class ClockWindow : public ClockWindowState {
public:
    virtual double WindowWidth() const = 0;  // twips
    virtual double WindowHeight() const = 0; // twips
    virtual ClockFaceLabel& ClockLabel() = 0;  // the clock text, lblChronel
    virtual ClockFaceLabel& ShadowLabel() = 0; // its shadow, lblShadow
};
