/*
 * Puts the desktop's services behind the Platform interface, whose comments hold the contract for
 * callers. The services with state are members held by value, so their full headers are needed
 * here, and they are built and destroyed together with the platform. The base class forbids
 * copying, which also keeps the lock's descriptors from having two owners.
 */
#pragma once

#include "platform/ClockSetWatcher.h"
#include "platform/DesktopWatcher.h"
#include "platform/HelpViewer.h"
#include "platform/InstanceLock.h"
#include "platform/IniSettingsBackend.h"
#include "platform/LocalZone.h"
#include "platform/Platform.h"
#include "platform/PointerDrag.h"
#include "platform/ServerPicture.h"
#include "platform/SessionEndWatcher.h"
#include "platform/SessionExit.h"
#include "platform/SleepWatcher.h"
#include "platform/SoundPlayer.h"
#include "platform/SystemClockSetter.h"

// The platform of a Linux desktop (X11, or XWayland in a Wayland session).
// The services live in units grouped by what they talk to (the window
// manager, the screen, the standard dialogs, D-Bus services, the sound
// server, the file system); this class hands each operation to the function
// or object of the same name.
class LinuxPlatform final : public Platform {
public:
    LinuxPlatform();
    ~LinuxPlatform() override;

    void PlaySoundFile(const QString& path) override;
    void Beep() override;
    void WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command) override;
    void ExitWindows(ExitRequest request, std::function<bool()> confirm) override;
    bool DesktopComposited() override;
    void OnDesktopChange(std::function<void()> changed) override;
    QPixmap CopyDesktop(const QRect& pixels, QWidget& hidden) override;
    std::unique_ptr<KeptPicture> KeepPicture(QWidget& window, const QImage& image) override;
    void SendShownPictures() override;
    // The defaults for style and title are declared in Platform alone and are not inherited by an
    // override: a call through a LinuxPlatform must pass all four arguments, one through a
    // Platform need not.
    MessageBoxResult MessageBox(QWidget* parent, const QString& text, MessageBoxStyle style,
                                const QString& title) override;
    void ShowNotice(QWidget* parent, const QString& text) override;
    // Not const, since a reading can renew the offset kept in zone_.
    QDateTime Now() override;
    void SetTime(const QString& timeText, std::function<void(SetClockResult)> answered) override;
    void SetDate(const QString& dateText, std::function<void(SetClockResult)> answered) override;
    QList<QRect> ScreenAreas() override;
    QList<QRect> WorkAreas() override;
    double TwipsPerPixelX() override;
    double TwipsPerPixelY() override;
    QStringList ScreenFonts() override;
    void SetMousePointer(MousePointer pointer) override;
    void KeepOnDesktop(QWidget& window) override;
    QPoint WindowPosition(const QWidget& window) override;
    bool WindowSystemPlacesWindows() override;
    void MoveWithPointer(QWidget& window) override;
    void MoveWindow(QWidget& window, const QPoint& corner) override;
    bool PressKeepsPointer(const QWidget& window) override;
    QMargins WindowFrame(const QWidget& dialog) override;
    bool PreviousInstance() override;
    QString CurrentDirectory() override;
    // The reference is to a member, so it must not be used after the platform is gone.
    SettingsBackend& Store() override;
    quint32 ShowColor(QWidget* parent, quint32 color) override;
    QList<Volume> Volumes() override;
    bool VolumeReady(const QString& rootPath) override;
    void OnResume(std::function<void()> resumed) override;
    void OnClockSet(std::function<void()> set) override;
    void OnSessionEnd(std::function<void()> closing) override;

private:
    // The order of these members is the order they are built in, and the reverse is the order they
    // are destroyed in.
    SoundPlayer sound_;
    HelpViewer help_;
    SessionExit sessionExit_;
    SessionEndWatcher sessionEnd_;
    DesktopWatcher desktop_;
    ServerPictures pictures_;
    // Shared by MoveWindow and WindowPosition, so that a place asked for during a drag can be told
    // before the toolkit learns of it.
    PointerDrag drag_;
    SleepWatcher sleep_;
    ClockSetWatcher clockSet_;
    SystemClockSetter clockSetter_;
    // Building it locks nothing: PreviousInstance() takes the locks, and they last as long as this
    // member.
    InstanceLock instanceLock_;
    // Declared after instanceLock_, so it is destroyed first, while any lock held is still in
    // force. Swapping the two would let another instance start before this store is gone.
    IniSettingsBackend store_;
    // Has to last between calls to Now(): a new one for each reading would have no kept offset and
    // would read the zone every time.
    LocalZone zone_;
};
