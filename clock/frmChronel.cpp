#include "clock/frmChronel.h"

#include "clock/AfterFirstShowing.h"
#include "clock/BackdropSurface.h"
#include "clock/ClockTickOutputs.h"
#include "clock/KeptRepaints.h"
#include "clock/SecondsAhead.h"
#include "dialogs/frmMenu.h"
#include "model/ClockFace.h"
#include "model/LateAlarm.h"
#include "model/Paths.h"
#include "model/Rounding.h"
#include "model/TextForms.h"
#include "model/TickChecks.h"
#include "model/TickSchedule.h"
#include "ui/ChronelContext.h"
#include "ui/ClockFaceLabel.h"
#include "ui/ClockLabelStyle.h"
#include "ui/WindowStyle.h"

#include <QCloseEvent>
#include <QIcon>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

const QString SecondInstanceMessage = QStringLiteral("Chronel は、既に起動されています");
const QString UnsavedSettingsMessage =
    QStringLiteral("設定を保存できません。設定ファイルに書き込めないため、変更した設定は次の起動に残りません。");

// Design face and size of both labels, replaced by the settings at start-up.
const QString DesignFace = QStringLiteral("Arial");
constexpr double DesignPoints = 14.25;
constexpr quint32 DesignClockColor = 0xFFFF00;
constexpr quint32 DesignShadowColor = 0x808000;

// A part of the window of at most this many pixels is put up by one
// picture, not cut into cells: each cell is a request to the server, and
// sixty such pictures a minute, 128 KB each at most, are held with ease.
// Digits are cut from about 200 pt up.
constexpr qint64 SmallestCutPixels = qint64(1) << 15;

// A window manager's move comes as a burst of events (every step of an
// Alt+drag), a new wallpaper as two property changes and a repaint; the
// clock follows once the burst has been over this long, ms.
constexpr int DesktopSettleMs = 150;

ClockFaceLabel* MakeClockLabel(QWidget* parent, quint32 color)
{
    auto* label = new ClockFaceLabel(parent);
    label->setFont(DesignFont(DesignFace, DesignPoints));
    SetTextColor(*label, color);
    return label;
}

} // namespace

frmChronel::frmChronel(ChronelContext& context)
    // The clock is a part of the desktop (Platform::KeepOnDesktop before
    // each show): a click on it must not take the focus from the window the
    // user works in, nor have the window manager raise it; it reads no keys.
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowDoesNotAcceptFocus),
      timChronel(new QTimer(this)),
      picChronel(new BackdropSurface(this)),
      lblShadow(MakeClockLabel(picChronel, DesignShadowColor)),
      lblChronel(MakeClockLabel(picChronel, DesignClockColor)),
      context_(context),
      twips_(context.platform),
      store_(context.platform.Store(), twips_.PerPixelX(), twips_.PerPixelY()),
      tickOutputs_(std::make_unique<ClockTickOutputs>(context)),
      secondsAhead_(std::make_unique<SecondsAhead>()),
      popupMenu_([this](const QPoint& globalPos) { Menu().PopupMENU(globalPos); }),
      followDesktop_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Chronel"));
    setWindowIcon(QIcon(ProgramIcon()));
    // The clock appears and reappears at every capture: it must not take the
    // focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    // Each tick plans the next (PlanTick), and whether the timer repeats. A
    // coarse timer would come up to 5 % of its wait late: three seconds after
    // the minute it sleeps to.
    timChronel->setTimerType(Qt::PreciseTimer);
    connect(timChronel, &QTimer::timeout, this, &frmChronel::RedrawTick);

    followDesktop_->setSingleShot(true);
    followDesktop_->setInterval(DesktopSettleMs);
    connect(followDesktop_, &QTimer::timeout, this, &frmChronel::FollowDesktop);

    lblShadow->move(twips_.Point(270, 210));
    // Moves without a button reach the handler as in any mouse-driven
    // control; they change nothing.
    lblChronel->setMouseTracking(true);
    lblChronel->installEventFilter(this);
    ApplyGeometry();
    // The seconds worked out ahead were named as the window looked then.
    repaints_ = std::make_unique<KeptRepaints>(context_.platform, *this, [this] { secondsAhead_->Clear(); });
    connect(picChronel, &BackdropSurface::SurfaceChanged, this, [this] { repaints_->Forget(); });
    context_.clockWindow = this;
}

frmChronel::~frmChronel()
{
    context_.clockWindow = nullptr;
}

bool frmChronel::Load()
{
    Platform& platform = context_.platform;
    if (platform.PreviousInstance()) {
        platform.MessageBox(nullptr, SecondInstanceMessage);
        return false;
    }
    // The companion files lie in the directory the program started in.
    const QString companions = WithSeparator(platform.CurrentDirectory());
    SignalWavePath = companions + QStringLiteral("chronel.wav");
    lblChronel->move(0, 0);
    picChronel->move(0, 0);
    // The store is written back once the window is up (WriteBackStart): the
    // window shows the place and face read here, and the user does not wait
    // for a disk.
    store_.ReadSettings(context_.settings, *this);
    startWriteBack_ = QPointF(left_, top_);
    // From here on a new wallpaper, a changed screen, or a compositing
    // manager that starts or stops is followed, once its burst of events is
    // over. The desktop decides how the text is antialiased, so it is known
    // before the face is first laid out: the text is measured once, in the
    // font it is drawn in, and the window takes the size of that.
    platform.OnDesktopChange([this] {
        desktopChanged_ = true;
        followDesktop_->start();
    });
    UseLiveDesktop(platform.DesktopComposited());
    ApplyAppearance();
    // Every second from the start on is checked, also the one the start
    // falls in, which the first tick may lie after.
    const QDateTime started = platform.Now();
    lastChecked_ = started.toSecsSinceEpoch() - 1;
    LayoutClock();
    KeepReachable();
    CaptureBackdrop();
    AfterFirstShowing(*this, [this] { WriteBackStart(); });
    // Ticking starts once the first window is up: the copy above runs pending
    // events, and a first tick among them, due at once, would put its
    // minute's work and the system bus ahead of the window.
    PlanTick(platform.Now());
    DragCountdown = -1;
    context_.appState.HelpFilePath = companions + QStringLiteral("chronel.hlp");
    // The session's end and a request to stop close the clock as the End
    // command does, so that a dragged position and the settings are kept.
    platform.OnSessionEnd([this] { close(); });
    return true;
}

void frmChronel::ApplyAppearance()
{
    const Settings& s = context_.settings;
    StyleClockLabel(*lblChronel, s, s.FontColor);
    StyleClockLabel(*lblShadow, s, s.ShadowColor);
    if (s.Show3D == 0)
        lblShadow->hide();
}

void frmChronel::LayoutClock()
{
    const Settings& s = context_.settings;
    lblChronel->setText(SizingTemplate(s.FormatCode));
    width_ = twips_.FromX(lblChronel->width()) + s.ShadowX;
    height_ = twips_.FromY(lblChronel->height()) + s.ShadowY;
    ApplyGeometry();
    picChronel->resize(size());

    const QDateTime now = context_.platform.Now();
    const QString caption = DisplayCaption(clockText_.Format(s.FormatCode, TimeText(now), now));
    lblChronel->setText(caption);
    lblShadow->setText(caption);
    lblShadow->move(lblChronel->pos() + twips_.Point(s.ShadowX, s.ShadowY));
    redrawDue_ = true;
}

void frmChronel::RedrawTick()
{
    const Settings& s = context_.settings;
    const QDateTime now = context_.platform.Now();
    const QString timeText = TimeText(now);
    const qint64 shown = ShownTimeUnit(s.FormatCode, now);
    bool shownAnew = false;
    if (shown != shownUnit_ || redrawDue_) {
        shownUnit_ = shown;
        const QString text = clockText_.Format(s.FormatCode, timeText, now);
        const qint16 digit = LastCharacterValue(text);
        if (digit != LastDigit || redrawDue_) {
            shownAnew = !ShowCaption(DisplayCaption(text));
            LastDigit = digit;
            redrawDue_ = false;
        }
    }
    CheckSeconds(now, timeText);
    PlanTick(now);
    // After the checks, which an alarm of this second does not wait for.
    if (shownAnew)
        ForeseeMinute(now);
    // The wake-up from a suspend and a wall clock set are listened for from
    // the first tick on, so that the first window does not wait for the
    // system bus. Both are caught up at once: the timer, on the monotonic
    // clock, slept with the machine, and it may sleep to the next minute.
    if (!watchingJumps_) {
        watchingJumps_ = true;
        context_.platform.OnResume([this] { RedrawTick(); });
        context_.platform.OnClockSet([this] { RedrawTick(); });
    }
}

bool frmChronel::ShowCaption(const QString& caption)
{
    if (const SecondsAhead::Second* ahead = secondsAhead_->Next(caption)) {
        lblChronel->DeferText(caption, ahead->textSize);
        lblShadow->DeferText(caption, ahead->shadowSize);
        repaints_->Show(ahead->cells);
        return true;
    }
    const QRect changed = InWindow(*lblChronel, lblChronel->ReplaceText(caption))
        | InWindow(*lblShadow, lblShadow->ReplaceText(caption));
    repaints_->Show(Cells(changed));
    return false;
}

void frmChronel::ForeseeMinute(const QDateTime& now)
{
    const qint16 format = context_.settings.FormatCode;
    if (!(format & FormatCode::Seconds))
        return;
    const QString shown = lblChronel->text();
    if (secondsAhead_->From(shown) && secondsAhead_->Resume(shown, LookOfSeconds()))
        return;
    secondsAhead_->Restart(shown);
    QSize textSize = lblChronel->size();
    QSize shadowSize = lblShadow->size();
    const int from = now.time().second();
    for (int second = from + 1; second < SecondsPerMinute; ++second) {
        const QDateTime then = now.addSecs(second - from);
        const QString caption = DisplayCaption(clockText_.Format(format, TimeText(then), then));
        const std::optional<QRect> inText = lblChronel->Foresee(caption);
        const std::optional<QRect> inShadow = lblShadow->Foresee(caption);
        // The seconds from one that makes the line taller or moves it on are
        // put up as they come.
        if (!inText || !inShadow)
            break;
        // A kerned "11" narrows the text, and the next second widens it
        // again: the pictures cover what the label uncovers or takes in,
        // the label's height.
        const QRect strips = InWindow(*lblChronel, *inText) | InWindow(*lblShadow, *inShadow);
        const QRect resized = InWindow(*lblChronel, Resized(textSize, lblChronel->sizeHint()))
            | InWindow(*lblShadow, Resized(shadowSize, lblShadow->sizeHint()));
        textSize = lblChronel->sizeHint();
        shadowSize = lblShadow->sizeHint();
        secondsAhead_->Add(caption, {.changed = strips | resized,
                                     .cells = Cells(strips, resized),
                                     .textSize = textSize,
                                     .shadowSize = shadowSize});
    }
    lblChronel->CatchUp();
    lblShadow->CatchUp();
    secondsAhead_->SetLook(LookOfSeconds());
}

QRect frmChronel::Resized(const QSize& before, const QSize& after)
{
    return (QRegion(QRect(QPoint(0, 0), before)) ^ QRegion(QRect(QPoint(0, 0), after))).boundingRect();
}

QRect frmChronel::InWindow(const ClockFaceLabel& label, const QRect& changed) const
{
    return changed.translated(label.mapTo(this, QPoint(0, 0)));
}

std::vector<KeptRepaints::Cell> frmChronel::Cells(const QRect& changed, const QRect& resized) const
{
    const auto cell = [this](const QRect& rect) {
        return KeptRepaints::Cell{rect, KeptRepaints::PictureName(rect, PaintedWithin(rect))};
    };
    const QRect whole = changed | resized;
    if (whole.isEmpty())
        return {};
    if (qint64(whole.width()) * whole.height() <= SmallestCutPixels)
        return {cell(whole)};
    // What a new size uncovers is as high as the label; the digits' cells
    // keep the rows the text changes, the same beside a kerned "11".
    std::vector<KeptRepaints::Cell> cells;
    for (const QRect& part : {changed, resized}) {
        if (part.isEmpty())
            continue;
        QList<int> edges{part.left(), part.right() + 1};
        for (const ClockFaceLabel* label : {lblShadow, lblChronel}) {
            const QPoint origin = label->mapTo(this, QPoint(0, 0));
            for (const int edge : label->InkEdgesWithin(part.translated(-origin))) {
                if (edge + origin.x() > part.left() && edge + origin.x() <= part.right())
                    edges << edge + origin.x();
            }
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        // Neighbouring columns that the same runs paint are one cell, and
        // so are columns that together are too few pixels to cut.
        QRect joined;
        QString paintsBefore;
        for (qsizetype i = 0; i + 1 < edges.size(); ++i) {
            const QRect columns(edges[i], part.top(), edges[i + 1] - edges[i], part.height());
            QString paints = PaintedWithin(columns);
            const QRect wider = joined | columns;
            if (!joined.isEmpty() && paints != paintsBefore
                && qint64(wider.width()) * wider.height() > SmallestCutPixels) {
                cells.push_back(cell(joined));
                joined = columns;
            } else {
                joined = wider;
            }
            paintsBefore = std::move(paints);
        }
        cells.push_back(cell(joined));
    }
    return cells;
}

QString frmChronel::PaintedWithin(const QRect& rect) const
{
    const auto inLabel = [this, &rect](const ClockFaceLabel& label) {
        return rect.translated(label.mapFrom(this, QPoint(0, 0)));
    };
    // The shadow lies behind the text: the two together are what the part
    // shows.
    QString shows = lblShadow->RunsWithin(inLabel(*lblShadow));
    shows += u'|';
    shows += lblChronel->RunsWithin(inLabel(*lblChronel));
    return shows;
}

QString frmChronel::LookOfSeconds() const
{
    QString look = PaintedWithin(secondsAhead_->Zone());
    for (const ClockFaceLabel* label : {lblChronel, lblShadow}) {
        look += QChar(static_cast<char16_t>(label->width()));
        look += QChar(static_cast<char16_t>(label->height()));
    }
    return look;
}

void frmChronel::CheckSeconds(const QDateTime& now, const QString& timeText)
{
    const Settings& s = context_.settings;
    const qint64 current = now.toSecsSinceEpoch();
    const qint64 previous = CheckedThrough(current);
    soundedSeconds_.RingLate(LateAlarm(s, previous, current), s, *tickOutputs_);
    for (qint64 checked = FirstSecondToCheck(previous, current); checked <= current; ++checked) {
        const QString checkedText =
            checked == current ? timeText : TimeText(QDateTime::fromSecsSinceEpoch(checked));
        soundedSeconds_.Check(checked, checkedText, s, SignalWavePath, *tickOutputs_);
    }
    lastChecked_ = current;
}

// The tick comes just after the wall-clock second it is planned for: one
// next to the boundary would now and then read the same second twice and
// skip the next, and with it an alarm. The seconds it sleeps through were
// checked by the plan with the settings of its time; a new plan, as after a
// change of the settings, checks those still ahead again.
void frmChronel::PlanTick(const QDateTime& now)
{
    if (closing_)
        return;
    const qint64 next = NextTickSecond(CheckedThrough(now.toSecsSinceEpoch()), now, context_.settings);
    quietThrough_ = next - 1;
    const int wait = MsUntilTick(next, now);
    // Second by second the timer repeats: restarted every second, it took
    // about a seventh of what a tick touches. It keeps its phase on the
    // monotonic clock, which runs as the wall clock does but for a step or a
    // suspend; a tick that finds it off the plan by more than the slack, as
    // after one of those, or any other wait starts it anew.
    if (timChronel->isActive() && !timChronel->isSingleShot()
        && std::abs(timChronel->remainingTime() - wait) <= TickSlackMs)
        return;
    const bool nextSecond = std::abs(wait - MsPerSecond) <= TickSlackMs;
    timChronel->setSingleShot(!nextSecond);
    timChronel->start(nextSecond ? MsPerSecond : wait);
}

qint64 frmChronel::CheckedThrough(qint64 second) const
{
    return std::max(lastChecked_, std::min(quietThrough_, second));
}

// A store that cannot be written (made read-only, no regular file, a full
// disk) is told once a run, without waiting for the user: every later save
// would only say it again, and a closing clock has no one to tell.
void frmChronel::TellIfUnsaved(bool saved)
{
    if (saved || toldUnsaved_ || closing_)
        return;
    toldUnsaved_ = true;
    context_.platform.ShowNotice(nullptr, UnsavedSettingsMessage);
}

void frmChronel::ApplySettingsChanged()
{
    SaveSettings();
    PlanTick(context_.platform.Now());
    LayoutClock();
    CaptureBackdrop();
}

void frmChronel::Unload()
{
    closing_ = true;
    timChronel->stop();
    followDesktop_->stop();
    SaveSettings();
    // Closing needs no owner: a menu never opened has no help viewer to own.
    context_.platform.WinHelp(menu_.get(), context_.appState.HelpFilePath, HelpCommand::Quit);
    emit ProgramEnded();
}

void frmChronel::closeEvent(QCloseEvent* event)
{
    if (!closing_)
        Unload();
    event->accept();
}

void frmChronel::SetMenuPopup(MenuPopup popup)
{
    popupMenu_ = std::move(popup);
}

frmMenu& frmChronel::Menu()
{
    if (!menu_)
        menu_ = std::make_unique<frmMenu>(context_, *this);
    return *menu_;
}

void frmChronel::ApplyGeometry()
{
    move(twips_.Point(left_, top_));
    const QSize size = twips_.Size(width_, height_);
    // A compositor that places the window may also tile it (sway, into half
    // the screen); one of a single size it floats, as it does a dialog, and
    // moves with the pointer.
    if (PlaceKnown())
        resize(size);
    else
        setFixedSize(size);
}

double frmChronel::ClockFontSize() const
{
    return lblChronel->font().pointSizeF();
}

QString frmChronel::ClockFontName() const
{
    return lblChronel->font().family();
}

double frmChronel::ClockFontColor() const
{
    return TextColor(*lblChronel);
}

double frmChronel::ShadowFontColor() const
{
    return TextColor(*lblShadow);
}

double frmChronel::WindowTop() const
{
    return top_;
}

double frmChronel::WindowLeft() const
{
    return left_;
}

// A place given to the clock (a drag) is its own from then on, also while
// it waits for a monitor that went away.
void frmChronel::MoveWindowTo(double left, double top)
{
    placeAway_.reset();
    left_ = left;
    top_ = top;
    context_.platform.MoveWindow(*this, twips_.Point(left_, top_));
}

void frmChronel::SetWindowTop(double twips)
{
    placeAway_.reset();
    top_ = twips;
    ApplyGeometry();
}

void frmChronel::SetWindowLeft(double twips)
{
    placeAway_.reset();
    left_ = twips;
    ApplyGeometry();
}

double frmChronel::WindowWidth() const
{
    return width_;
}

double frmChronel::WindowHeight() const
{
    return height_;
}

ClockFaceLabel& frmChronel::ClockLabel()
{
    return *lblChronel;
}

ClockFaceLabel& frmChronel::ShadowLabel()
{
    return *lblShadow;
}
