#pragma once

#include "model/ClockWindowState.h"

// The clock window as the store sees it at start-up: labels in their design
// font and colours, the window wherever it was put.
class DesignClockWindow final : public ClockWindowState {
public:
    double ClockFontSize() const override { return 14.25; }
    QString ClockFontName() const override { return QStringLiteral("Arial"); }
    double ClockFontColor() const override { return 0xFFFF00; }
    double ShadowFontColor() const override { return 0x808000; }
    double WindowTop() const override { return top; }
    double WindowLeft() const override { return left; }
    void SetWindowTop(double twips) override { top = twips; }
    void SetWindowLeft(double twips) override { left = twips; }

    double top = 0;   // twips
    double left = 0;  // twips
};
