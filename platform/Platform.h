#pragma once

#include <QDateTime>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QImage;
class QWidget;
class SettingsBackend;

// Commands of the help viewer.
enum class HelpCommand {
    Contents = 3, // open the help file, or raise the viewer showing it
    Quit = 2,     // close the viewer
};

// What a quick-exit gesture asks of the session.
enum class ExitRequest {
    LogOff = 0,
    ShutDown = 1,
};

// Screen-wide mouse pointers, by the numbers the windows use for them.
enum class MousePointer {
    Arrow = 1,
    Hourglass = 11,
    ArrowHourglass = 13,
};

// Message-box styles: OK alone, OK with the exclamation icon, or a question
// with はい and いいえ.
enum class MessageBoxStyle {
    OkOnly = 0,
    YesNoQuestion = 36,
    Exclamation = 48,
};

// How a message box was dismissed.
enum class MessageBoxResult {
    Ok,     // its OK button (or Enter)
    Closed, // its title bar or Esc
    Yes,    // its はい button
    No,     // its いいえ button, which Enter presses, or its title bar or Esc
};

// Why setting the system clock did not happen.
enum class SetClockResult {
    Done,
    InvalidValue,    // the text is no valid time or date; nothing was sent
    NotAuthorized,   // the system refused: no right to set the clock
    AutomaticSync,   // the system refused: network time synchronisation is on
    ServiceMissing,  // no time service to ask
    Failed,          // any other refusal
};

// A mounted volume the sound-file chooser offers.
struct Volume {
    QString rootPath;    // "/" or "/media/usb", no trailing separator but for "/"
    QString displayName;
};

// A picture of part of a window that the display server keeps, so that
// showing it again is one request, with no painting by the program.
class KeptPicture {
public:
    KeptPicture() = default;
    virtual ~KeptPicture() = default;
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    // Puts the picture into the window it was kept for, its top-left corner
    // at `at` (the window's pixels), once the pictures shown are sent
    // (SendShownPictures). The toolkit's own copy of the window's content
    // does not learn of it.
    virtual void Show(const QPoint& at) = 0;
};

// Everything the program takes from the desktop and the operating system.
// One real implementation serves the Linux desktop; tests use a fake.
class Platform {
public:
    Platform() = default;
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // Starts playing a sound file and returns at once. A new sound stops the
    // one still playing. A file that cannot be played plays nothing and is
    // not reported.
    virtual void PlaySoundFile(const QString& path) = 0;

    // The system beep: a short audible tone.
    virtual void Beep() = 0;

    // Opens (Contents) or closes (Quit) the help viewer for helpFile; owner is
    // the window the viewer belongs to.
    virtual void WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command) = 0;

    // Asks the session to shut the machine down or log the user off. Returns
    // at once; the answer is not awaited and not reported. A desktop session
    // manager takes the request where there is one: it lets each program
    // save its work or object. Without one, the system would end every
    // program at once: `confirm` is asked first, on the event thread, and
    // nothing is sent unless it returns true.
    virtual void ExitWindows(ExitRequest request, std::function<bool()> confirm) = 0;

    // Whether a compositing manager draws the desktop, so that a translucent
    // window shows, live, whatever lies behind it (on X11: the
    // _NET_WM_CM_S<screen> selection has an owner; a Wayland session always
    // composites).
    virtual bool DesktopComposited() = 0;

    // Calls `changed` on the event thread whenever the desktop's picture may
    // have changed without the program: a wallpaper was set, a screen came,
    // went or changed its size, a compositing manager started or stopped.
    // Calls come as the events do, often several for one change.
    virtual void OnDesktopChange(std::function<void()> changed) = 0;

    // Copies a block of the desktop, in screen pixels, as it is now, across
    // every monitor the block lies on. `hidden`
    // is the program's window that was just hidden for the copy: the copy is
    // taken once it is really gone from the screen (bounded wait), which is
    // told by drawing the window into an image. A screen that cannot be read
    // gives a null pixmap.
    virtual QPixmap CopyDesktop(const QRect& pixels, QWidget& hidden) = 0;

    // Hands `image`, painted for `window` as the toolkit paints the window,
    // to the display server to keep. Null where the server keeps no pictures
    // or cannot take this one.
    virtual std::unique_ptr<KeptPicture> KeepPicture(QWidget& window, const QImage& image) = 0;
    // Sends the display server what the kept pictures shown since the last
    // send ask of it, at once: the cells of a second go in one write.
    virtual void SendShownPictures() = 0;

    // A modal message box; title empty means the application's title.
    virtual MessageBoxResult MessageBox(QWidget* parent, const QString& text,
                                        MessageBoxStyle style = MessageBoxStyle::OkOnly,
                                        const QString& title = QString()) = 0;

    // A message box with the exclamation icon and OK that returns at once:
    // nothing waits for it to be dismissed. It goes with its parent.
    virtual void ShowNotice(QWidget* parent, const QString& text) = 0;

    // The current local date and time: the one reading of the system clock.
    // Its time and date texts are built from it (TimeText, DateText), so
    // that both come from the same instant.
    virtual QDateTime Now() = 0;

    // Asks the system to set the time of day from "hh:mm:ss", keeping
    // today's date, and returns at once: the system may first ask the user
    // for a password. `answered` runs later, on the event thread, with the
    // outcome; never once the platform is gone.
    virtual void SetTime(const QString& timeText, std::function<void(SetClockResult)> answered) = 0;

    // The same for the date from "yyyy/mm/dd", keeping the time of day at
    // the moment the system sets it.
    virtual void SetDate(const QString& dateText, std::function<void(SetClockResult)> answered) = 0;

    // The screens (monitors) that make up the desktop, each its area in
    // pixels, in the coordinates that place windows, the primary screen
    // first. Empty without a screen.
    virtual QList<QRect> ScreenAreas() = 0;

    // The part of each screen of ScreenAreas, in its order, that the
    // desktop's panels leave to windows (on X11 worked out from the panels'
    // struts, as the window manager does for _NET_WORKAREA), in pixels.
    virtual QList<QRect> WorkAreas() = 0;

    // Twips per screen pixel: 1440 / logical DPI (15 at 96 DPI).
    virtual double TwipsPerPixelX() = 0;
    virtual double TwipsPerPixelY() = 0;

    // The installed screen fonts, in the platform's order.
    virtual QStringList ScreenFonts() = 0;

    // Sets the mouse pointer for the whole screen.
    virtual void SetMousePointer(MousePointer pointer) = 0;

    // Makes a top-level window a part of the desktop, as a desktop widget
    // is: below every normal window, on every workspace, out of the taskbar,
    // the pager and the window switcher, with no compositor's shadow or
    // frame around it. Call it before each show: the window manager forgets
    // it when the window hides.
    virtual void KeepOnDesktop(QWidget& window) = 0;

    // Where a top-level window stands on the screen now, in pixels, as the
    // window system knows it: the window manager may have put it elsewhere
    // than asked, and the toolkit's own idea of the place can be wrong for a
    // moment after the window manager framed the window anew.
    virtual QPoint WindowPosition(const QWidget& window) = 0;

    // Whether the window system alone places the program's top-level windows
    // and keeps where they stand to itself, as a Wayland compositor does with
    // a native Wayland window: a move the program asks for does nothing, and
    // the toolkit's idea of the place (0, 0 once shown) is no place the
    // window stands at.
    virtual bool WindowSystemPlacesWindows() = 0;

    // Where the window system places windows: hands it the drag of `window`,
    // which it then moves along with the pointer until the held button is
    // released. For a press that is held now.
    virtual void MoveWithPointer(QWidget& window) = 0;

    // Puts a shown top-level window's corner at `corner` (pixels) with one
    // request that nothing waits for, as a drag does at each pointer motion.
    // The toolkit learns of the place when the window system reports it: its
    // pos() tells an earlier place until then. A window not shown, or off
    // X11, is moved by the toolkit.
    virtual void MoveWindow(QWidget& window, const QPoint& corner) = 0;

    // Whether the pointer's events keep coming to a top-level window while a
    // button pressed on it is held, wherever the pointer goes, as the
    // window system's implicit grab sends them. Where they do not, they stop
    // once the pointer is off the window.
    virtual bool PressKeepsPointer(const QWidget& window) = 0;

    // The title bar and frame the window manager puts around a dialog, in
    // pixels, also before the dialog has been shown.
    virtual QMargins WindowFrame(const QWidget& dialog) = 0;

    // True when another instance of the program runs for this user. Otherwise
    // this process becomes the one instance, until it ends.
    virtual bool PreviousInstance() = 0;

    // The process's current directory.
    virtual QString CurrentDirectory() = 0;

    // The per-user settings store of "Chronel32".
    virtual SettingsBackend& Store() = 0;

    // Opens the colour dialog modally with `color` (0x00BBGGRR) preset and
    // returns the chosen colour, or `color` unchanged when it was cancelled.
    virtual quint32 ShowColor(QWidget* parent, quint32 color) = 0;

    // The mounted volumes the user can read, the home folder's first.
    virtual QList<Volume> Volumes() = 0;

    // Whether a volume can be read now (a medium is in, the user may list it).
    virtual bool VolumeReady(const QString& rootPath) = 0;

    // Calls `resumed` on the event thread each time the machine has woken
    // from a suspend, as the system announces it (logind on the system bus).
    // The bus is reached at this call, not before; where there is none,
    // `resumed` never runs.
    virtual void OnResume(std::function<void()> resumed) = 0;

    // Calls `set` on the event thread each time the system's wall clock is
    // set (by the user or a time service) or jumps at the wake-up from a
    // suspend, where the system reports it. The clock, which may sleep to the
    // next minute, reads the time again then.
    virtual void OnClockSet(std::function<void()> set) = 0;

    // Calls `closing` when the desktop session ends or the process is told to
    // stop (SIGTERM, SIGINT, SIGHUP), on the event thread.
    virtual void OnSessionEnd(std::function<void()> closing) = 0;
};
