/*
 * Forwards calls either to free functions or to member objects that live as long as the platform
 * and carry state from one call to the next, such as the held instance lock or the last zone
 * reading. Callbacks arrive by value and are moved on, so none is kept here. Only the help
 * command, the clock reading and the window position take a decision in this code; the last
 * depends on the same object that carries out window moves.
 */
#include "platform/LinuxPlatform.h"

#include "platform/CompositorMove.h"
#include "platform/Screen.h"
#include "platform/ServerPicture.h"
#include "platform/StandardDialogs.h"
#include "platform/Volumes.h"
#include "platform/WindowManager.h"

#include <QDir>

#include <ctime>
#include <optional>

LinuxPlatform::LinuxPlatform() = default;
// Members go in the reverse of their declaration order. The end of instanceLock_ closes the lock
// file and the socket, and from then on another instance can start.
LinuxPlatform::~LinuxPlatform() = default;

void LinuxPlatform::PlaySoundFile(const QString& path)
{
    sound_.PlaySoundFile(path);
}

void LinuxPlatform::Beep()
{
    sound_.Beep();
}

void LinuxPlatform::WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command)
{
    // Any command but Contents closes the viewer, and helpFile and owner play no part in that.
    if (command == HelpCommand::Contents)
        help_.Open(owner, helpFile);
    else
        help_.Close();
}

void LinuxPlatform::ExitWindows(ExitRequest request, std::function<bool()> confirm)
{
    sessionExit_.ExitWindows(request, std::move(confirm));
}

bool LinuxPlatform::DesktopComposited()
{
    return desktop_.Composited();
}

void LinuxPlatform::OnDesktopChange(std::function<void()> changed)
{
    desktop_.OnDesktopChange(std::move(changed));
}

QPixmap LinuxPlatform::CopyDesktop(const QRect& pixels, QWidget& hidden)
{
    // The leading :: is needed: inside the class the bare name finds this method first, which
    // would call itself without end.
    return ::CopyDesktop(pixels, hidden);
}

std::unique_ptr<KeptPicture> LinuxPlatform::KeepPicture(QWidget& window, const QImage& image)
{
    return pictures_.Keep(window, image);
}

void LinuxPlatform::SendShownPictures()
{
    // The object that keeps the pictures also sends them, so no window or picture is named here.
    // Show() must come before this call.
    pictures_.Send();
}

MessageBoxResult LinuxPlatform::MessageBox(QWidget* parent, const QString& text, MessageBoxStyle style,
                                           const QString& title)
{
    return ::MessageBox(parent, text, style, title);
}

void LinuxPlatform::ShowNotice(QWidget* parent, const QString& text)
{
    ::ShowNotice(parent, text);
}

// The local time with the offset from UTC in force at that instant: one
// reading of the clock and one conversion. A time in Qt's local time spec
// would look the offset up again each time it is turned into seconds since
// the epoch, as the clock does every second.
QDateTime LinuxPlatform::Now()
{
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    // Whole seconds are enough to find the offset: 90,061,123 ms asks for second 90,061. The
    // milliseconds stay in msecs for the result.
    const std::optional<int> offset = zone_.OffsetAt(static_cast<std::time_t>(msecs / 1000));
    // This tests whether there is an offset, not its value: 0 is a valid answer, for a zone on
    // UTC. Without one, Qt converts the same instant itself.
    if (!offset)
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
    // With an offset of 32,400 s (nine hours east), 90,061,123 ms, which is 01:01:01.123 in UTC,
    // reads 10:01:01.123.
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, *offset);
}

void LinuxPlatform::SetTime(const QString& timeText, std::function<void(SetClockResult)> answered)
{
    clockSetter_.SetTime(timeText, std::move(answered));
}

void LinuxPlatform::SetDate(const QString& dateText, std::function<void(SetClockResult)> answered)
{
    clockSetter_.SetDate(dateText, std::move(answered));
}

QList<QRect> LinuxPlatform::ScreenAreas()
{
    return ::ScreenAreas();
}

QList<QRect> LinuxPlatform::WorkAreas()
{
    return ::WorkAreas();
}

double LinuxPlatform::TwipsPerPixelX()
{
    return ::TwipsPerPixelX();
}

double LinuxPlatform::TwipsPerPixelY()
{
    return ::TwipsPerPixelY();
}

QStringList LinuxPlatform::ScreenFonts()
{
    return ::ScreenFonts();
}

void LinuxPlatform::SetMousePointer(MousePointer pointer)
{
    ::SetMousePointer(pointer);
}

void LinuxPlatform::KeepOnDesktop(QWidget& window)
{
    ::KeepOnDesktop(window);
}

QPoint LinuxPlatform::WindowPosition(const QWidget& window)
{
    // pos() can lag behind a move made through MoveWindow, so drag_ is asked first; pos() serves
    // where it has no place for the window.
    return ::WindowPosition(window, drag_.Placed(window).value_or(window.pos()));
}

bool LinuxPlatform::WindowSystemPlacesWindows()
{
    return CompositorPlacesWindows();
}

void LinuxPlatform::MoveWithPointer(QWidget& window)
{
    StartCompositorMove(window);
}

void LinuxPlatform::MoveWindow(QWidget& window, const QPoint& corner)
{
    // This must go through the same drag_ that WindowPosition asks.
    drag_.Move(window, corner);
}

bool LinuxPlatform::PressKeepsPointer(const QWidget& window)
{
    return ::PressKeepsPointer(window);
}

QMargins LinuxPlatform::WindowFrame(const QWidget& dialog)
{
    return ::WindowFrame(dialog);
}

bool LinuxPlatform::PreviousInstance()
{
    // Once this process holds a lock, a further call returns false without trying again.
    return instanceLock_.PreviousInstance();
}

QString LinuxPlatform::CurrentDirectory()
{
    return QDir::currentPath();
}

SettingsBackend& LinuxPlatform::Store()
{
    return store_;
}

quint32 LinuxPlatform::ShowColor(QWidget* parent, quint32 color)
{
    return ::ShowColor(parent, color);
}

QList<Volume> LinuxPlatform::Volumes()
{
    return ::Volumes();
}

bool LinuxPlatform::VolumeReady(const QString& rootPath)
{
    return ::VolumeReady(rootPath);
}

void LinuxPlatform::OnResume(std::function<void()> resumed)
{
    sleep_.OnResume(std::move(resumed));
}

void LinuxPlatform::OnClockSet(std::function<void()> set)
{
    clockSet_.OnClockSet(std::move(set));
}

void LinuxPlatform::OnSessionEnd(std::function<void()> closing)
{
    sessionEnd_.OnSessionEnd(std::move(closing));
}
