#include "clock/AfterFirstShowing.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

// Lives on the widget, so that the bound still runs when the native window
// is made anew meanwhile (a compositing manager that starts or stops).
class FirstShowing : public QObject {
public:
    FirstShowing(QWidget& window, std::function<void()> then) : QObject(&window), then_(std::move(then))
    {
        if (QWindow* handle = window.windowHandle())
            handle->installEventFilter(this);
        QTimer::singleShot(LatestFirstShowingMs, this, [this] { Run(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Seen before the toolkit paints the exposure: what runs comes after
        // the picture has gone to the screen.
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, this, [this] { Run(); });
        return false;
    }

private:
    void Run()
    {
        if (!then_)
            return;
        std::exchange(then_, nullptr)();
        deleteLater();
    }

    std::function<void()> then_;
};

} // namespace

void AfterFirstShowing(QWidget& window, std::function<void()> then)
{
    new FirstShowing(window, std::move(then));
}
