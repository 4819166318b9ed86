#include "clock/frmChronel.h"
#include "platform/LinuxPlatform.h"
#include "platform/StartUpPages.h"
#include "ui/ChronelContext.h"
#include "ui/InterfaceLook.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>

namespace {

// In a Wayland session the clock runs on XWayland when it is there: only X11
// lets a window place itself and read the desktop under it. A platform the
// user chose stays the user's choice.
void PreferXWayland()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

// The clock repaints a few hundred pixels a second, or a minute. Through the
// X server's shared memory each such repaint first waits for the server to
// confirm it has read the one before, a round trip between two threads that
// costs the idle clock more than sending the pixels over the connection. A
// choice the user made stays.
void PaintOverTheConnection()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

} // namespace

int main(int argc, char* argv[])
{
    PreferXWayland();
    PaintOverTheConnection();
    QApplication app(argc, argv);
    // The program ends through the clock's closing sequence alone; a message
    // window closing while the clock is hidden for a capture must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallInterfaceLook(app);

    LinuxPlatform platform;
    ChronelContext context(platform);
    frmChronel clock(context);
    if (!clock.Load())
        return EXIT_SUCCESS;
    QObject::connect(&clock, &frmChronel::ProgramEnded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // By then the clock has shown its first window and ticked, and listens
    // to the buses: what it touches from then on is what it needs.
    QTimer::singleShot(std::chrono::seconds(10), &app, [] { ReleaseStartUpPages(); });
    return app.exec();
}
