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

// A minute's seconds and the other changes that come within the hour: the
// minutes, with the seconds that change with them.
constexpr std::size_t MaxKept = 128;

// The rect as four code units in front of `what`: a name to compare, not to
// read.
QString Key(const QRect& rect, const QString& what)
{
    QString key;
    key.reserve(4 + what.size());
    for (const int value : {rect.x(), rect.y(), rect.width(), rect.height()})
        key += QChar(static_cast<char16_t>(value));
    return key + what;
}

} // namespace

KeptRepaints::KeptRepaints(Platform& platform, QWidget& window) : platform_(platform), window_(window)
{
    window_.installEventFilter(this);
    for (QWidget* child : window_.findChildren<QWidget*>())
        child->installEventFilter(this);
}

KeptRepaints::~KeptRepaints() = default;

void KeptRepaints::Show(const QRect& rect, const QString& what)
{
    if (rect.isEmpty())
        return;
    WatchExposures();
    const QString key = Key(rect, what);
    if (const auto found = kept_.find(key); found != kept_.end()) {
        ShowKept(found->second, rect);
        return;
    }
    if (!keeping_) {
        window_.update(rect);
        return;
    }
    std::unique_ptr<KeptPicture> picture = platform_.KeepPicture(window_, window_.grab(rect).toImage());
    if (!picture) {
        keeping_ = false;
        window_.update(rect);
        return;
    }
    if (kept_.size() >= MaxKept) {
        const auto leastRecent = std::min_element(kept_.begin(), kept_.end(), [](const auto& a, const auto& b) {
            return a.second.lastShown < b.second.lastShown;
        });
        kept_.erase(leastRecent);
    }
    ShowKept(kept_.emplace(key, Kept{std::move(picture)}).first->second, rect);
}

void KeptRepaints::ShowKept(Kept& kept, const QRect& rect)
{
    kept.lastShown = ++showings_;
    const qreal ratio = window_.devicePixelRatioF();
    kept.picture->Show((QPointF(rect.topLeft()) * ratio).toPoint());
    stale_ += rect;
}

bool KeptRepaints::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == exposures_) {
        // Seen before the toolkit puts the window up again from its copy:
        // the stale part of the copy is painted first.
        if (event->type() == QEvent::Expose && !stale_.isEmpty())
            window_.update(std::exchange(stale_, QRegion()));
        return false;
    }
    const bool ofWindow = watched == &window_;
    switch (event->type()) {
    case QEvent::WinIdChange:
    case QEvent::Resize:
    case QEvent::ScreenChangeInternal:
        // The pictures were made for a native window that has gone, or at a
        // size or pixel ratio that may have kept the server from taking one.
        if (ofWindow) {
            keeping_ = true;
            Forget();
        }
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
    if (!stale_.isEmpty())
        window_.update(std::exchange(stale_, QRegion()));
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
