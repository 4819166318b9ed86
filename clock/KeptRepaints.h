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
#include <vector>

class KeptPicture;
class Platform;
class QWidget;
class QWindow;

// The clock face shows the same few pictures over and over: the digits of
// the seconds, each minute. The part of the window a second changes is a
// cell, or in a large face is cut into cells, each named by what is painted
// in it: the units' digit alone in most of it, beside it the stripe where
// the tens' shadow reaches in. Each cell is painted once by the toolkit and
// handed to the display server, which puts it up again, when the same thing
// comes back, at one request: a small part of what painting it anew costs,
// and the same at every size of the face. The few dozen cells of a large
// face's minute hold a few digits' worth of pixels, where a picture of each
// second's whole part would hold sixty. A change of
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

    // A part of the window (its pixels) and the name of its picture.
    struct Cell {
        QRect rect;
        QString picture; // PictureName
    };
    // The name the picture of `rect` showing `what`, all that is painted in
    // it, is kept under.
    static QString PictureName(const QRect& rect, const QString& what);
    // Shows the cells of a second as the window looks now: each from the
    // picture kept for it where there is one, otherwise painted now and
    // kept. Taken as a copy: a picture that finds no room drops what was
    // worked out from the pictures, where the cells may come from.
    void Show(std::vector<Cell> cells);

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

    // False where the server keeps no picture of it.
    bool ShowCell(const Cell& cell);
    void ShowKept(Kept& kept, const QRect& rect);
    // Has the toolkit paint `region` of the window anew.
    void Repaint(const QRegion& region);
    // Drops the least recently shown pictures until one of `bytes` fits.
    // False where that would drop one needed within the minute, or one of
    // the second shown now: then none are kept.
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
