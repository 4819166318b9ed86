#pragma once

#include "platform/Platform.h"
#include "tests/support/InMemoryStore.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QStringList>

#include <optional>

// A platform for tests: fixed clock, chosen screen metrics, an in-memory store
// and a log of every call that reaches the outside world, in order.
class FakePlatform final : public Platform {
public:
    FakePlatform();

    void PlaySoundFile(const QString& path) override;
    void Beep() override;
    void WinHelp(QWidget* owner, const QString& helpFile, HelpCommand command) override;
    void ExitWindows(ExitRequest request, std::function<bool()> confirm) override;
    bool DesktopComposited() override;
    void OnDesktopChange(std::function<void()> changed) override;
    QPixmap CopyDesktop(const QRect& pixels, QWidget& hidden) override;
    std::unique_ptr<KeptPicture> KeepPicture(QWidget& window, const QImage& image) override;
    void SendShownPictures() override;
    MessageBoxResult MessageBox(QWidget* parent, const QString& text, MessageBoxStyle style,
                                const QString& title) override;
    void ShowNotice(QWidget* parent, const QString& text) override;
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
    SettingsBackend& Store() override;
    quint32 ShowColor(QWidget* parent, quint32 color) override;
    QList<Volume> Volumes() override;
    bool VolumeReady(const QString& rootPath) override;
    void OnResume(std::function<void()> resumed) override;
    void OnClockSet(std::function<void()> set) override;
    void OnSessionEnd(std::function<void()> closing) override;

    // Sets the clock the fake reports through Now.
    void SetNow(const QDateTime& now);

    // Every call to the outside, e.g. "PlaySoundFile /a.wav", "Beep",
    // "ExitWindows 1", "SetMousePointer 13", "MessageBox text", "ShowNotice text", in order.
    QStringList calls;

    QDateTime now;
    // Instants the clock moves on to, one after each call of Now, as a real
    // clock moves on between two readings.
    QList<QDateTime> laterNows;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    QList<QRect> screenAreas{QRect(0, 0, 1024, 768)}; // pixels
    std::optional<QList<QRect>> workAreas;              // pixels; the screens when not given
    QStringList fonts{QStringLiteral("Arial"), QStringLiteral("ＭＳ ゴシック")};
    QMargins windowFrame;              // pixels
    // The frame a window manager predicts for a window that can still be
    // resized (resize handles); nothing means the same as windowFrame.
    std::optional<QMargins> resizableFrame;
    int desktopKeeps = 0;              // KeepOnDesktop calls
    // A Wayland compositor places the windows; MoveWithPointer logs
    // "MoveWithPointer" and moves nothing.
    bool windowSystemPlaces = false;
    bool pressKeepsPointer = true;     // what PressKeepsPointer answers
    bool previousInstance = false;
    // Whether a session manager takes shut-down and log-off requests; without
    // one, each request asks its confirmation first and is logged only when
    // it is given.
    bool sessionManager = true;
    QString currentDirectory = QStringLiteral("/opt/chronel");
    InMemoryStore store;
    bool composited = false;           // a compositing manager runs
    std::function<void()> desktopChange; // what the clock gave OnDesktopChange
    QPixmap desktop;                   // what CopyDesktop returns
    QList<QRect> desktopCopies;        // the blocks asked for
    std::function<void()> onCopyDesktop; // runs inside CopyDesktop, before it answers
    // Whether KeepPicture keeps pictures. A kept picture paints nothing; each
    // time one is shown, "x,y WxH" is logged in pictureShows, and it is
    // added to picturesShown with that place.
    bool keepsPictures = false;
    int picturesKept = 0;
    qint64 pixelsKept = 0; // of all pictures kept
    // How many of pictureShows were sent, and how many sends it took.
    qsizetype picturesSent = 0;
    int sends = 0;
    QStringList pictureShows;
    // Each picture shown, in order, and where.
    QList<std::pair<QPoint, QImage>> picturesShown;
    // The colour the colour dialog answers with; nothing means it is cancelled.
    std::optional<quint32> colorDialogAnswer;
    QList<MessageBoxResult> messageBoxAnswers; // taken in order; Ok when empty
    std::function<void()> whileMessageBoxOpen;   // runs inside every MessageBox call
    SetClockResult setTimeResult = SetClockResult::Done;
    SetClockResult setDateResult = SetClockResult::Done;
    // Runs inside SetTime and SetDate, before the answer, as events do while
    // the real system waits for a password.
    std::function<void()> whileSettingClock;
    // SetTime and SetDate answer at once, inside the call, unless held: then
    // each answer waits here until the test gives it (the real system
    // answers from the event loop, after the call has returned).
    bool holdClockAnswers = false;
    QList<std::function<void()>> heldClockAnswers;
    QList<Volume> volumes{{QStringLiteral("/"), QStringLiteral("/")}};
    QStringList unreadyVolumes;
    std::function<void()> sessionEnd;
    // What the clock asked to run after a wake-up from a suspend, and after
    // the wall clock was set; empty until it asks.
    std::function<void()> resume;
    std::function<void()> clockSet;

private:
    void SetClock(const QString& call, SetClockResult result, std::function<void(SetClockResult)> answered);
};
