/*
 * Converts with one factor per axis, fixed at construction. The way to pixels rounds and the way
 * back only multiplies, so a round trip may not return the starting value.
 */
#include "ui/Twips.h"

#include "model/Rounding.h"
#include "platform/Platform.h"

Twips::Twips(Platform& platform) : Twips(platform.TwipsPerPixelX(), platform.TwipsPerPixelY()) {}

Twips::Twips(double twipsPerPixelX, double twipsPerPixelY)
    : perPixelX_(twipsPerPixelX), perPixelY_(twipsPerPixelY)
{
}

int Twips::X(double twips) const
{
    return PixelsFromTwips(twips, perPixelX_);
}

int Twips::Y(double twips) const
{
    return PixelsFromTwips(twips, perPixelY_);
}

QPoint Twips::Point(double left, double top) const
{
    return {X(left), Y(top)};
}

QSize Twips::Size(double width, double height) const
{
    return {X(width), Y(height)};
}

QRect Twips::Rect(double left, double top, double width, double height) const
{
    // Position and size round separately: at 15 twips per pixel, left 22 and width 22 give 1 + 1 =
    // 2, though X(44) is 3.
    return {Point(left, top), Size(width, height)};
}

double Twips::FromX(double pixels) const
{
    return pixels * perPixelX_;
}

double Twips::FromY(double pixels) const
{
    return pixels * perPixelY_;
}
