#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class Platform;

// Window geometry is written in twips (1/1440 inch) and converted to pixels
// once, here, with the platform's twips per pixel (15 at 96 DPI).
class Twips {
public:
    explicit Twips(Platform& platform);
    Twips(double twipsPerPixelX, double twipsPerPixelY);

    // Twips -> whole pixels, halves to the even neighbour (PixelsFromTwips).
    int X(double twips) const;
    int Y(double twips) const;
    QPoint Point(double left, double top) const;
    QSize Size(double width, double height) const;
    QRect Rect(double left, double top, double width, double height) const;

    double FromX(double pixels) const; // pixels -> twips
    double FromY(double pixels) const;

    double PerPixelX() const { return perPixelX_; }
    double PerPixelY() const { return perPixelY_; }

private:
    double perPixelX_;
    double perPixelY_;
};
