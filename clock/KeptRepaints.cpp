#include "clock/KeptRepaints.h"

#include "platform/Platform.h"

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// What the server holds for the clock at most: twice what the window's own
// pixels take, and never less than about twice a screen's wallpaper. The
// cells of a minute take about three quarters of the window's pixels at
// 500 pt, and a few times them in a small face: a limit that grows with the
// window keeps them at every size.
constexpr qsizetype LeastKeptBytes = qsizetype(16) << 20;
constexpr qsizetype WindowsKept = 2;
// Where a picture shown this recently has to make room, the pictures cannot
// hold a minute of seconds, and each second would be painted and kept anew:
// costlier than painting alone.
constexpr quint64 AMinuteOfShowings = 60;

} // namespace

KeptRepaints::KeptRepaints(Platform& platform, QWidget& window, std::function<void()> forgotten)
    : platform_(platform), window_(window), forgotten_(std::move(forgotten))
{
    window_.installEventFilter(this);
    for (QWidget* child : window_.findChildren<QWidget*>())
        child->installEventFilter(this);
}

KeptRepaints::~KeptRepaints() = default;

// The rect as four code units in front of `what`: a name to compare, not to
// read.
QString KeptRepaints::PictureName(const QRect& rect, const QString& what)
{
    QString name;
    name.reserve(4 + what.size());
    for (const int value : {rect.x(), rect.y(), rect.width(), rect.height()})
        name += QChar(static_cast<char16_t>(value));
    name += what;
    return name;
}

// A second is one showing, however many cells it has: the pictures kept
// hold a minute where they hold sixty showings.
void KeptRepaints::Show(std::vector<Cell> cells)
{
    ++showings_;
    QRegion unkept;
    for (const Cell& cell : cells) {
        if (!ShowCell(cell))
            unkept += cell.rect;
    }
    platform_.SendShownPictures();
    if (!unkept.isEmpty())
        Repaint(unkept);
}

bool KeptRepaints::ShowCell(const Cell& cell)
{
    if (cell.rect.isEmpty())
        return true;
    if (const auto found = kept_.find(cell.picture); found != kept_.end()) {
        ShowKept(found->second, cell.rect);
        return true;
    }
    if (!keeping_)
        return false;
    // Every picture is dropped with the native window it was made for, so
    // the window's exposures are watched from the first picture of each.
    WatchExposures();
    const QImage image = window_.grab(cell.rect).toImage();
    std::unique_ptr<KeptPicture> picture = platform_.KeepPicture(window_, image);
    if (!picture || !MakeRoom(image.sizeInBytes())) {
        keeping_ = false;
        return false;
    }
    keptBytes_ += image.sizeInBytes();
    ShowKept(kept_.emplace(cell.picture, Kept{std::move(picture), image.sizeInBytes(), image.devicePixelRatio()})
                 .first->second,
             cell.rect);
    return true;
}

bool KeptRepaints::MakeRoom(qsizetype bytes)
{
    const QSize pixels = window_.size() * window_.devicePixelRatioF();
    const qsizetype most =
        std::max(LeastKeptBytes, WindowsKept * qsizetype(pixels.width()) * pixels.height() * qsizetype(4));
    while (!kept_.empty() && (kept_.size() >= MaxKept || keptBytes_ + bytes > most)) {
        const auto leastRecent = std::min_element(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) {
            return a.second.lastShown < b.second.lastShown;
        });
        if (leastRecent->second.lastShown + AMinuteOfShowings > showings_) {
            Forget();
            return false;
        }
        keptBytes_ -= leastRecent->second.bytes;
        kept_.erase(leastRecent);
    }
    return bytes <= most;
}

void KeptRepaints::ShowKept(Kept& kept, const QRect& rect)
{
    kept.lastShown = showings_;
    kept.picture->Show((QPointF(rect.topLeft()) * kept.pixelRatio).toPoint());
    stale_ += rect;
}

bool KeptRepaints::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == exposures_) {
        // Seen before the toolkit puts the window up again from its copy:
        // the stale part of the copy is painted first.
        if (event->type() == QEvent::Expose && !stale_.isEmpty())
            Repaint(std::exchange(stale_, QRegion()));
        return false;
    }
    const bool ofWindow = watched == &window_;
    switch (event->type()) {
    case QEvent::WinIdChange:
    case QEvent::Resize:
    case QEvent::ScreenChangeInternal:
        // The pictures were made for a native window that has gone, or at a
        // size or pixel ratio that may have kept the server from taking one.
        if (ofWindow)
            Forget();
        break;
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        Forget();
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        // A widget in the window that moves, comes or goes; the window's own
        // place changes nothing it paints.
        if (!ofWindow)
            Forget();
        break;
    default:
        break;
    }
    return false;
}

void KeptRepaints::Forget()
{
    kept_.clear();
    keptBytes_ = 0;
    keeping_ = true;
    if (forgotten_)
        forgotten_();
    if (!stale_.isEmpty())
        Repaint(std::exchange(stale_, QRegion()));
}

void KeptRepaints::Repaint(const QRegion& region)
{
    // The window's update alone leaves out what an opaque widget in it
    // covers, as the backdrop covers all of it: each widget is told of its
    // part. A dialog the window owns stands in a window of its own.
    window_.update(region);
    for (QWidget* widget : window_.findChildren<QWidget*>()) {
        if (widget->window() == &window_)
            widget->update(region.translated(-widget->mapTo(&window_, QPoint(0, 0))));
    }
}

void KeptRepaints::WatchExposures()
{
    QWindow* handle = window_.windowHandle();
    if (handle == exposures_)
        return;
    exposures_ = handle;
    if (handle)
        handle->installEventFilter(this);
}
