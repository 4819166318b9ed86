#include "platform/LinuxPlatform.h"

#include "platform/ColorDialog.h"
#include "platform/DesktopCopy.h"
#include "platform/MessageBox.h"
#include "platform/ScreenPointer.h"
#include "platform/TaskbarEntry.h"
#include "platform/Volumes.h"
#include "platform/WindowFrame.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr double TwipsPerInch = 1440;
// Twips per pixel of a 96-DPI screen, for a process without one.
constexpr double DefaultTwipsPerPixel = 15;

QScreen* Screen()
{
    return QGuiApplication::primaryScreen();
}

} // namespace

LinuxPlatform::LinuxPlatform() = default;
LinuxPlatform::~LinuxPlatform() = default;

void LinuxPlatform::PlaySoundFile(const QString& path)
{
    sound_.Play(path);
}

void LinuxPlatform::Beep()
{
    sound_.Beep();
}

void LinuxPlatform::WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command)
{
    if (command == HelpCommand::Contents)
        help_.Open(owner, helpFile);
    else
        help_.Close();
}

void LinuxPlatform::ExitWindows(ExitRequest request)
{
    sessionExit_.Request(request);
}

QPixmap LinuxPlatform::CopyDesktop(const QRect& pixels, const QWidget& hidden)
{
    return CopyDesktopPixels(pixels, hidden);
}

MessageBoxResult LinuxPlatform::MessageBox(QWidget* parent, const QString& text, MessageBoxStyle style,
                                           const QString& title)
{
    return ShowMessageBox(parent, text, style, title);
}

QString LinuxPlatform::TimeText()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

QString LinuxPlatform::DateText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QDateTime LinuxPlatform::Now()
{
    return QDateTime::currentDateTime();
}

SetClockResult LinuxPlatform::SetTime(const QString& timeText)
{
    return clockSetter_.SetTime(timeText);
}

SetClockResult LinuxPlatform::SetDate(const QString& dateText)
{
    return clockSetter_.SetDate(dateText);
}

double LinuxPlatform::ScreenWidth()
{
    const QScreen* screen = Screen();
    return screen ? screen->geometry().width() * TwipsPerPixelX() : 0;
}

double LinuxPlatform::ScreenHeight()
{
    const QScreen* screen = Screen();
    return screen ? screen->geometry().height() * TwipsPerPixelY() : 0;
}

double LinuxPlatform::TwipsPerPixelX()
{
    const QScreen* screen = Screen();
    return screen ? TwipsPerInch / screen->logicalDotsPerInchX() : DefaultTwipsPerPixel;
}

double LinuxPlatform::TwipsPerPixelY()
{
    const QScreen* screen = Screen();
    return screen ? TwipsPerInch / screen->logicalDotsPerInchY() : DefaultTwipsPerPixel;
}

QStringList LinuxPlatform::ScreenFonts()
{
    return QFontDatabase::families();
}

void LinuxPlatform::SetMousePointer(MousePointer pointer)
{
    SetScreenPointer(pointer);
}

void LinuxPlatform::SkipTaskbar(QWidget& window)
{
    KeepOffTaskbar(window);
}

QMargins LinuxPlatform::WindowFrame(const QWidget& dialog)
{
    return FrameOf(dialog);
}

bool LinuxPlatform::PreviousInstance()
{
    return instanceLock_.AnotherInstanceRuns();
}

QString LinuxPlatform::CurrentDirectory()
{
    return QDir::currentPath();
}

void LinuxPlatform::SetHelpFile(const QString& path)
{
    helpFile_ = path;
}

SettingsBackend& LinuxPlatform::Store()
{
    return store_;
}

quint32 LinuxPlatform::ShowColor(QWidget* parent, quint32 color)
{
    return ChooseColor(parent, color);
}

QList<Volume> LinuxPlatform::Volumes()
{
    return ReadableVolumes();
}

bool LinuxPlatform::VolumeReady(const QString& rootPath)
{
    return IsVolumeReady(rootPath);
}

void LinuxPlatform::OnSessionEnd(std::function<void()> closing)
{
    sessionEnd_.Watch(std::move(closing));
}
