#include "platform/Screen.h"

#include "platform/FontNames.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace {

// How long a hidden window may still be seen on the screen: a compositing
// manager shows it until its next frame, a window manager needs a moment to
// take away the frame it put around it. Milliseconds.
constexpr int GoneTimeout = 100;
constexpr int PollInterval = 4;

constexpr double TwipsPerInch = 1440;
// Twips per pixel of a 96-DPI screen, for a process without a screen.
constexpr double DefaultTwipsPerPixel = 15;

QScreen* PrimaryScreen()
{
    return QGuiApplication::primaryScreen();
}

// The desktop's pixels in `area`, given in the coordinates that place
// windows. A screen grabs in its own coordinates, from the root window on
// X11: through any one screen the whole desktop is read, every monitor of it,
// and a block across the edge between two monitors comes whole.
QPixmap GrabDesktop(QScreen& screen, const QRect& area)
{
    const QRect local = area.translated(-screen.geometry().topLeft());
    return screen.grabWindow(0, local.x(), local.y(), local.width(), local.height());
}

QImage Grab(QScreen& screen, const QRect& area)
{
    return GrabDesktop(screen, area).toImage().convertToFormat(QImage::Format_RGB32);
}

// Waits until the screen under `hidden` no longer shows what the window
// draws, and has held still for one poll, so that the copy holds the desktop
// and not the clock's own text.
void WaitUntilGone(QScreen& screen, QWidget& hidden)
{
    // A window that never was on the screen needs no wait.
    if (!hidden.windowHandle())
        return;
    const QRect area = hidden.geometry() & screen.virtualGeometry();
    if (area.isEmpty())
        return;
    // Both images count device pixels.
    const qreal ratio = hidden.devicePixelRatioF();
    const QRect inWindow = area.translated(-hidden.geometry().topLeft());
    const QImage drawn = hidden.grab().toImage().convertToFormat(QImage::Format_RGB32)
                             .copy(QRect(inWindow.topLeft() * ratio, inWindow.size() * ratio));
    QImage previous;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < GoneTimeout) {
        const QImage now = Grab(screen, area);
        if (now.isNull())
            return;
        if (now != drawn) {
            if (now == previous)
                return;
            previous = now;
        }
        QThread::msleep(PollInterval);
    }
}

} // namespace

QPixmap CopyDesktop(const QRect& pixels, QWidget& hidden)
{
    QScreen* screen = PrimaryScreen();
    if (!screen)
        return {};
    WaitUntilGone(*screen, hidden);

    // The window keeps only the part of the block that it covers, so the
    // rest of the screen is not read: a screen-sized image per capture
    // would cost memory and time for nothing.
    const QRect wanted(pixels.topLeft(), pixels.size().boundedTo(hidden.size()));
    const QRect onScreen = wanted & screen->virtualGeometry();
    if (onScreen.isEmpty())
        return {};
    const QPixmap grabbed = GrabDesktop(*screen, onScreen);
    if (grabbed.isNull())
        return {};
    if (onScreen == wanted)
        return grabbed;
    const qreal ratio = grabbed.devicePixelRatio();
    QPixmap copy(wanted.size() * ratio);
    copy.setDevicePixelRatio(ratio);
    copy.fill(Qt::black);
    QPainter painter(&copy);
    painter.drawPixmap(onScreen.topLeft() - wanted.topLeft(), grabbed);
    return copy;
}

namespace {

// An area of each screen, the primary's first.
QList<QRect> EachScreen(QRect (QScreen::*area)() const)
{
    const QScreen* primary = PrimaryScreen();
    if (!primary)
        return {};
    QList<QRect> areas{(primary->*area)()};
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            areas << (screen->*area)();
    }
    return areas;
}

} // namespace

QList<QRect> ScreenAreas()
{
    return EachScreen(&QScreen::geometry);
}

QList<QRect> WorkAreas()
{
    // Qt's available geometry on X11 is the screen within _NET_WORKAREA.
    return EachScreen(&QScreen::availableGeometry);
}

double TwipsPerPixelX()
{
    const QScreen* screen = PrimaryScreen();
    return screen ? TwipsPerInch / screen->logicalDotsPerInchX() : DefaultTwipsPerPixel;
}

double TwipsPerPixelY()
{
    const QScreen* screen = PrimaryScreen();
    return screen ? TwipsPerInch / screen->logicalDotsPerInchY() : DefaultTwipsPerPixel;
}

QStringList ScreenFonts()
{
    return UserFontNames(QFontDatabase::families(), JapaneseFamilyNames());
}

void SetMousePointer(MousePointer pointer)
{
    // The arrow is every window's own pointer: dropping the override gives
    // it back, and text fields keep their I-beam.
    if (pointer == MousePointer::Arrow) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor cursor(pointer == MousePointer::Hourglass ? Qt::WaitCursor : Qt::BusyCursor);
    // One override at a time, so that one arrow undoes any number of calls.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}
