#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>

class KeptPicture;
class Platform;
class QWidget;
class QWindow;

// The clock face shows the same few pictures over and over: the seconds
// "00" to "59" each minute. Each is painted once by the toolkit and handed to
// the display server, which puts it up again, when the same text comes back,
// at one request: a small part of what painting it anew costs. A change of
// what the widgets look like (font, colours, style, a widget moved, shown or
// hidden, the window resized or made anew, the backdrop) forgets them all.
class KeptRepaints final : public QObject {
public:
    // A minute's seconds stand a little elsewhere after a minute whose digits
    // the font kerns ("11") or sets narrower: each such place is another
    // minute of pictures. Room for several of them, and for the minutes of
    // the hour.
    static constexpr std::size_t MaxKept = 512;

    // Watches `window` and every widget in it for changes of their look.
    // `forgotten` runs whenever the pictures are dropped: what was worked out
    // from the look as it was is to be dropped with them.
    KeptRepaints(Platform& platform, QWidget& window, std::function<void()> forgotten = {});
    ~KeptRepaints() override;

    // Shows `rect` of the window (its pixels) as it looks now, `what` naming
    // all that is painted in it: from the picture kept for the two where
    // there is one, otherwise painted now and kept.
    void Show(const QRect& rect, const QString& what);
    // The name the picture of `rect` showing `what` is kept under, for a part
    // shown again and again: made once, it is shown by ShowPicture.
    static QString PictureName(const QRect& rect, const QString& what);
    void ShowPicture(const QRect& rect, const QString& name);

    // Drops every picture and asks the server for new ones again; what the
    // toolkit's copy of the window still holds from before one was shown is
    // painted anew. For changes of the look no event tells of.
    void Forget();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Kept {
        std::unique_ptr<KeptPicture> picture;
        qsizetype bytes = 0;
        qreal pixelRatio = 1; // the window's when the picture was taken
        quint64 lastShown = 0;
    };

    void ShowKept(Kept& kept, const QRect& rect);
    // Has the toolkit paint `region` of the window anew.
    void Repaint(const QRegion& region);
    // Drops the least recently shown pictures until one of `bytes` fits.
    // False where that would drop one needed within the minute: then none
    // are kept.
    bool MakeRoom(qsizetype bytes);
    void WatchExposures();

    Platform& platform_;
    QWidget& window_;
    std::function<void()> forgotten_;
    std::unordered_map<QString, Kept> kept_;
    qsizetype keptBytes_ = 0;
    quint64 showings_ = 0;
    // The toolkit keeps a copy of the window's content, from which it puts
    // an exposed window up again. Where a kept picture was shown, that copy
    // still holds what was there before.
    QRegion stale_;
    // False once the server has turned a picture down or the pictures could
    // not hold a minute, until they are next forgotten: another would cost a
    // painting for nothing.
    bool keeping_ = true;
    QPointer<QWindow> exposures_;
};
