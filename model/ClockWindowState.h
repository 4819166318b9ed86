#pragma once

#include <QString>

// What the store needs of the clock window: the design values of its labels
// (the defaults of the font keys) and its position in twips.
class ClockWindowState {
public:
    ClockWindowState() = default;
    virtual ~ClockWindowState() = default;
    ClockWindowState(const ClockWindowState&) = delete;
    ClockWindowState& operator=(const ClockWindowState&) = delete;

    virtual double ClockFontSize() const = 0;      // points, 14.25 at design
    virtual QString ClockFontName() const = 0;
    virtual double ClockFontColor() const = 0;     // 0x00BBGGRR
    virtual double ShadowFontColor() const = 0;    // 0x00BBGGRR
    virtual double WindowTop() const = 0;          // twips
    virtual double WindowLeft() const = 0;         // twips
    virtual void SetWindowTop(double twips) = 0;
    virtual void SetWindowLeft(double twips) = 0;
};
