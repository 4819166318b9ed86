#include "clock/frmChronel.h"
#include "dialogs/frmMessage.h"
#include "platform/HelpViewerProcess.h"
#include "platform/LinuxPlatform.h"
#include "platform/QtPlatformChoice.h"
#include "platform/StartUpPages.h"
#include "ui/ChronelContext.h"
#include "ui/InterfaceLook.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <optional>

namespace {

// Decided by ChosenQtPlatform, which says why.
void ChooseQtPlatform()
{
    const QByteArray requested = qgetenv("QT_QPA_PLATFORM");
    const QByteArray chosen = ChosenQtPlatform(requested, !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
                                               !qEnvironmentVariableIsEmpty("DISPLAY"));
    if (chosen != requested)
        qputenv("QT_QPA_PLATFORM", chosen);
}

// A native Wayland window is placed and stacked by the compositor alone.
const QString NativeWaylandLimits = QStringLiteral(
    "XWayland がないため、時計の位置を決めることも、ほかのウィンドウの下に置くこともできません");

} // namespace

int main(int argc, char* argv[])
{
    ChooseQtPlatform();
    QApplication app(argc, argv);
    // The program ends through the clock's closing sequence alone; a message
    // window closing while the clock is hidden for a capture must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallInterfaceLook(app);
    if (const std::optional<QString> helpFile = HelpViewerFile(QCoreApplication::arguments()))
        return RunHelpViewer(*helpFile);

    LinuxPlatform platform;
    ChronelContext context(platform);
    frmChronel clock(context);
    if (!clock.Load())
        return EXIT_SUCCESS;
    if (platform.WindowSystemPlacesWindows())
        ShowMessage(context, NativeWaylandLimits, false);
    // Ends every event loop, the nested ones of a menu or a modal dialog too.
    // quit() would ask each window to close first, and a dialog that waits
    // for the system refuses: the clock then lived on, closed, holding its
    // instance lock.
    QObject::connect(
        &clock, &frmChronel::ProgramEnded, &app, [] { QCoreApplication::exit(EXIT_SUCCESS); }, Qt::QueuedConnection);
    // By then the clock has shown its first window and ticked, and listens
    // to the buses: what it touches from then on is what it needs.
    QTimer::singleShot(std::chrono::seconds(10), &app, [] { ReleaseStartUpPages(); });
    return app.exec();
}
