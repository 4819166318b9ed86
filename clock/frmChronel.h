#pragma once

#include "clock/KeptRepaints.h"
#include "model/ClockFace.h"
#include "model/SettingsStore.h"
#include "model/SoundedSeconds.h"
#include "platform/Platform.h"
#include "ui/ClockWindow.h"
#include "ui/Twips.h"

#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BackdropSurface;
class ClockFaceLabel;
class ClockTickOutputs;
class SecondsAhead;
class frmMenu;
class QTimer;
struct ChronelContext;

// The clock: the time in two transparent labels (the text in front of its
// shadow) over a still copy of the desktop under the window. Borderless, with
// no taskbar or pager entry. The mouse gestures on the text are its only
// controls. Geometry is kept in twips; the store and the dialogs read it.
class frmChronel : public QWidget, public ClockWindow {
    Q_OBJECT

public:
    explicit frmChronel(ChronelContext& context);
    ~frmChronel() override;

    // The start-up sequence. False when another instance runs: the user has
    // been told and the program must end at once; the store was not touched.
    bool Load();

    // Copies the settings' face, size, style and colours to the two labels;
    // hides the shadow when it is off.
    void ApplyAppearance();
    // Sizes the window to the format's template plus the shadow offsets,
    // shows the current time and places the shadow.
    void LayoutClock();
    // The timer's handler: reads the time once, redraws only when the last
    // digit changed, and runs the alarm and time-signal checks.
    void RedrawTick();
    // Copies the desktop under the window into the backdrop while the window
    // is hidden.
    void CaptureBackdrop();
    // What follows a menu cycle that changed the settings.
    void ApplySettingsChanged();
    // Saves the settings, closes the help viewer and ends the program.
    void Unload();

    // ClockWindow: the labels' design values, the position and size, twips.
    double ClockFontSize() const override;
    QString ClockFontName() const override;
    double ClockFontColor() const override;
    double ShadowFontColor() const override;
    double WindowTop() const override;
    double WindowLeft() const override;
    void SetWindowTop(double twips) override;
    void SetWindowLeft(double twips) override;
    double WindowWidth() const override;
    double WindowHeight() const override;
    ClockFaceLabel& ClockLabel() override;
    ClockFaceLabel& ShadowLabel() override;

    // The menu host, created on first use.
    frmMenu& Menu();

    // Pops up the menu at a screen position (pixels) and returns when its
    // command has finished, leaving the outcome in AppState.MenuResult.
    using MenuPopup = std::function<void(const QPoint& globalPos)>;
    // Replaces frmMenu's MENU, which the right click pops up by default: the
    // window tests answer with a scripted outcome instead of a real menu.
    void SetMenuPopup(MenuPopup popup);

    QTimer* timChronel;
    BackdropSurface* picChronel;
    ClockFaceLabel* lblShadow; // created first: it lies behind the clock text
    ClockFaceLabel* lblChronel;

    // Drag state of the gestures: -1 idle, 5..1 armed, 0 following.
    qint16 DragCountdown = -1;
    qint16 GrabX = 0; // twips
    qint16 GrabY = 0; // twips
    // The last character's value at the last redraw.
    qint16 LastDigit = 0;
    QString SignalWavePath;

signals:
    // The closing sequence has run: the process ends now.
    void ProgramEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The mouse handlers of lblChronel. Buttons: 1 left, 2 right, 4 middle
    // (for a move, the sum of those held); shift: 1 Shift + 2 Ctrl + 4 Alt;
    // x, y in twips from the label's top-left corner.
    void lblChronel_MouseDown(qint16 button, qint16 shift, float x, float y);
    void lblChronel_MouseMove(qint16 button, qint16 shift, float x, float y);
    void lblChronel_MouseUp(qint16 button, qint16 shift, float x, float y);
    void lblChronel_Click();
    void lblChronel_DblClick();

    // Puts the caption up in both labels, repainting only what changed.
    // True where the second was worked out ahead.
    bool ShowCaption(const QString& caption);
    // Works out the seconds after `now` to the end of its minute, where the
    // format shows seconds (SecondsAhead).
    void ForeseeMinute(const QDateTime& now);
    // What a label standing from its top left uncovers or takes in when it
    // goes from size `before` to `after`.
    static QRect Resized(const QSize& before, const QSize& after);
    // The part of the window that `changed` of `label` covers.
    QRect InWindow(const ClockFaceLabel& label, const QRect& changed) const;
    // `changed`, a part of the window, and `resized`, what a label's new
    // size uncovers or takes in, cut into the cells that the same runs of
    // the labels paint, each named by them; one cell where they are small.
    std::vector<KeptRepaints::Cell> Cells(const QRect& changed, const QRect& resized = {}) const;
    // The name of all that the labels paint within `rect` of the window.
    QString PaintedWithin(const QRect& rect) const;
    // What the seconds worked out stand beside: all that is painted where
    // they change the window, and the labels' sizes, from which theirs were
    // worked out.
    QString LookOfSeconds() const;
    // Sets the timer for the next second at which the tick has something to
    // do (NextTickSecond).
    void PlanTick(const QDateTime& now);
    // The last second up to `second` whose checks ran at a tick or that the
    // plan of the next tick found to need none. Behind the last tick it is
    // that tick's second: the clock was set back, and its new second is
    // checked.
    qint64 CheckedThrough(qint64 second) const;
    // The alarm and signal checks of every second not yet checked up to
    // `now`, whose time text is `timeText`, and a late alarm after a jump.
    void CheckSeconds(const QDateTime& now, const QString& timeText);
    void ApplyGeometry();
    // Puts the window's corner at `left`, `top` (twips) in one move, where
    // setting Left and Top moves it twice: a drag's step changes both edges,
    // and each move costs the X server and the window manager a configure.
    // The toolkit learns of the place later (Platform::MoveWindow).
    void MoveWindowTo(double left, double top);
    // Saves the settings with the place where the window really stands.
    void SaveSettings();
    // The write-back of the settings read at start-up, once the window has
    // been put on the screen; none when a save came first.
    void WriteBackStart();
    // Saves the settings with `place` (twips) as the window's.
    bool SaveWithPlace(const QPointF& place);
    void TellIfUnsaved(bool saved);
    // Whether the program learns where its window stands (RealPosition.cpp).
    bool PlaceKnown() const;
    // Takes the window's real place as Left and Top; true when it differed.
    bool AdoptRealPosition();
    // Moves a clock that no screen shows to the default place, and one that
    // the panels hide wholly clear of them; true then.
    bool KeepReachable();
    // Follows the monitors: away from one that went, back when it returns;
    // true when the clock moved.
    bool FollowScreens();
    // Whether any screen shows some part of the clock at that place, twips.
    bool ScreensShow(double left, double top) const;
    void MoveToDefaultPlace();
    // What follows a change of the desktop or a move by the window manager:
    // the mode is the one the desktop allows, the place is the real one, and
    // without a compositing manager the copy is taken again.
    void FollowDesktop();
    void ResumeFollowing();
    // Live: under a compositing manager the window is translucent and shows
    // the desktop itself; otherwise it stands on a copy. The native window is
    // made anew when the mode changes; in copy mode it is left hidden for the
    // copy to show it.
    void UseLiveDesktop(bool live);
    bool ForwardLabelMouse(QEvent& event);
    void RunMenuCycle(float x);
    void QuickExit(ExitRequest request);
    bool ConfirmUnaskedExit(ExitRequest request);

    ChronelContext& context_;
    Twips twips_;
    SettingsStore store_;
    std::unique_ptr<ClockTickOutputs> tickOutputs_;
    std::unique_ptr<frmMenu> menu_;
    std::unique_ptr<KeptRepaints> repaints_;
    std::unique_ptr<SecondsAhead> secondsAhead_;
    MinuteClockText clockText_;
    MenuPopup popupMenu_;
    // Runs FollowDesktop once a burst of moves by the window manager, or of
    // events that the desktop changed, is over.
    QTimer* followDesktop_;
    bool liveDesktop_ = false;
    // The place read at start-up, until the settings are written back.
    std::optional<QPointF> startWriteBack_;
    // The desktop's picture changed since the last copy.
    bool desktopChanged_ = false;
    // FollowDesktop came while the text was pressed or a copy was being
    // taken, and runs again when that is over.
    bool followPending_ = false;
    bool capturing_ = false;
    // The last second whose checks ran at a tick, in seconds since the
    // epoch; at start-up the second before it.
    qint64 lastChecked_ = 0;
    // The last second of the stretch the plan of the next tick found to need
    // nothing after lastChecked_.
    qint64 quietThrough_ = 0;
    SoundedSeconds soundedSeconds_;
    // The text LayoutClock put up is redrawn at the next tick, whatever its
    // last character: it may be a second old by then.
    bool redrawDue_ = false;
    // What the text last built stands for (ShownTimeUnit).
    qint64 shownUnit_ = 0;
    bool watchingJumps_ = false;
    bool closing_ = false;
    bool toldUnsaved_ = false; // a save failed, and the user was told
    bool releaseEndsDoubleClick_ = false;
    bool movedSincePress_ = false; // the window followed a drag
    // Twips. Design values until the settings place the window.
    double left_ = 1275;
    double top_ = 1590;
    // The clock's own place, twips, while the monitor that showed it is gone
    // and the clock stands elsewhere.
    std::optional<QPointF> placeAway_;
    double width_ = 2235;
    double height_ = 1200;
};
