#include "platform/Screen.h"

#include "model/MonitorWorkArea.h"
#include "platform/FontNames.h"
#include "platform/RootImage.h"
#include "platform/Xcb.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <vector>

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

// The root window's pixels in `area` as one request reads them, where the
// coordinates that place windows are the root's (a pixel ratio of 1); null
// where they are not, or the root's pixels need converting.
QImage RootPixels(const QScreen& screen, const QRect& area)
{
    return screen.devicePixelRatio() == 1 ? RootImage(area) : QImage();
}

// The desktop's pixels in `area`, given in the coordinates that place
// windows. A screen grabs in its own coordinates, from the root window on
// X11: through any one screen the whole desktop is read, every monitor of it,
// and a block across the edge between two monitors comes whole.
QPixmap GrabDesktop(QScreen& screen, const QRect& area)
{
    const QImage root = RootPixels(screen, area);
    if (!root.isNull())
        return QPixmap::fromImage(root);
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

// The screens, the primary first; none without a primary.
QList<const QScreen*> ScreensPrimaryFirst()
{
    const QScreen* primary = PrimaryScreen();
    if (!primary)
        return {};
    QList<const QScreen*> screens{primary};
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens << screen;
    }
    return screens;
}

// An area of each screen, the primary's first.
QList<QRect> EachScreen(QRect (QScreen::*area)() const)
{
    QList<QRect> areas;
    for (const QScreen* screen : ScreensPrimaryFirst())
        areas << (screen->*area)();
    return areas;
}

} // namespace

QList<QRect> ScreenAreas()
{
    return EachScreen(&QScreen::geometry);
}

namespace {

// The struts of the panels among the window manager's clients: each one's
// _NET_WM_STRUT_PARTIAL, or its older _NET_WM_STRUT, which reserves whole
// edges of the screen. Both are asked of every client before the first
// answer is waited for: one wait, however many windows the desktop holds.
QList<PanelStrut> PanelStruts(xcb_connection_t* connection, xcb_window_t root)
{
    constexpr uint32_t MostClients = 4096;
    constexpr uint32_t WholeEdge = 0xFFFFFFFF;
    const auto [clientList, partial, whole] =
        Atoms(connection, std::array{"_NET_CLIENT_LIST", "_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT"});
    struct Asked {
        xcb_get_property_cookie_t partial;
        xcb_get_property_cookie_t whole;
    };
    std::vector<Asked> asked;
    for (const uint32_t client : PropertyValues(connection, root, clientList, XCB_ATOM_WINDOW, MostClients))
        asked.push_back({xcb_get_property(connection, 0, client, partial, XCB_ATOM_CARDINAL, 0, 12),
                         xcb_get_property(connection, 0, client, whole, XCB_ATOM_CARDINAL, 0, 4)});
    QList<PanelStrut> struts;
    for (const Asked& client : asked) {
        // Every answer is read, also the one a partial strut makes unneeded.
        const std::vector<uint32_t> values = PropertyValues(connection, client.partial);
        const std::vector<uint32_t> edges = PropertyValues(connection, client.whole);
        if (values.size() == 12) {
            PanelStrut strut;
            std::copy(values.begin(), values.end(), strut.begin());
            struts << strut;
            continue;
        }
        if (edges.size() == 4)
            struts << PanelStrut{edges[0], edges[1], edges[2], edges[3], 0, WholeEdge, 0, WholeEdge,
                                 0, WholeEdge, 0, WholeEdge};
    }
    return struts;
}

// Each screen less the struts that lie on it. The struts and the screen's
// edges are in device pixels, the screens' sizes in Qt's own.
QList<QRect> ScreensLessStruts(xcb_connection_t* connection)
{
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!root)
        return EachScreen(&QScreen::geometry);
    const QList<PanelStrut> struts = PanelStruts(connection, root->root);
    const QSize rootSize(root->width_in_pixels, root->height_in_pixels);
    QList<QRect> areas;
    for (const QScreen* screen : ScreensPrimaryFirst()) {
        const qreal ratio = screen->devicePixelRatio();
        const QRect monitor = screen->geometry();
        const QRect devicePixels(monitor.topLeft(), monitor.size() * ratio);
        const QRect area = MonitorWorkArea(devicePixels, struts, rootSize);
        areas << QRect(monitor.topLeft() + (area.topLeft() - monitor.topLeft()) / ratio, area.size() / ratio);
    }
    return areas;
}

} // namespace

QList<QRect> WorkAreas()
{
    // Qt's available geometry on X11 is the screen within _NET_WORKAREA, the
    // one work area of all monitors, and with more than one monitor it is
    // the whole screen: the panels' struts give each monitor its own.
    xcb_connection_t* connection = X11Connection();
    if (!connection || QGuiApplication::screens().size() < 2)
        return EachScreen(&QScreen::availableGeometry);
    return ScreensLessStruts(connection);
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
