#include "ui/ClockFaceLabel.h"

#include "model/TextForms.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace {

// Text that the bidirectional algorithm reorders is laid out whole: its runs
// would not stand in reading order.
bool LaidOutWhole(const QString& text)
{
    // No character before the Hebrew letters is written right to left.
    constexpr char16_t FirstRightToLeft = 0x0590;
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        if (c.unicode() < FirstRightToLeft)
            return false;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return true;
        default:
            return false;
        }
    });
}

// A clock face has some hundred runs: the numbers up to 59, the year, the
// words between. A text laid out whole adds one each second; past this many
// the kept layouts are dropped and made again as needed.
constexpr std::size_t MaxShapes = 256;

// The columns [first, last) of a white `canvas` that hold anything else;
// empty where none does.
std::pair<int, int> InkedColumns(const QImage& canvas)
{
    int first = canvas.width();
    int last = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (line[x] != 0xffffffff) {
                first = std::min(first, x);
                last = std::max(last, x + 1);
            }
        }
    }
    return {first, last};
}

// Wide enough that no run of a clock face is ever cut at its end.
constexpr qreal UnboundedLineWidth = 1e6;

// Places as whole 1/64 pixels, two code units each: a name to compare, not
// to read, and cheaper to make than a decimal.
void AppendPlace(QString& to, qreal place)
{
    const auto fixed = static_cast<quint32>(qRound(place * 64));
    const QChar units[] = {QChar(static_cast<char16_t>(fixed >> 16)), QChar(static_cast<char16_t>(fixed))};
    to.append(units, 2);
}

// Whether a run of `text` ends before `i`: each digit is a run of its own,
// and so are the characters between numbers. A digit that changes then
// leaves its neighbours' runs as they stand, the seconds' tens beside their
// units: the clock keeps pictures of each digit's part of the window, not
// of every pair.
bool RunEndsAt(const QString& text, qsizetype i)
{
    return i == text.size() || IsAsciiDigit(text[i]) || IsAsciiDigit(text[i - 1]);
}

// The runs [first, last) of `now` that differ from `before`: what lies
// before and after them stands as it did.
template <typename Run>
std::pair<qsizetype, qsizetype> Differing(std::span<const Run> before, std::span<const Run> now)
{
    qsizetype first = 0;
    while (first < qsizetype(before.size()) && first < qsizetype(now.size()) && before[first] == now[first])
        ++first;
    qsizetype endBefore = before.size();
    qsizetype endNow = now.size();
    while (endBefore > first && endNow > first && before[endBefore - 1] == now[endNow - 1]) {
        --endBefore;
        --endNow;
    }
    return {first, endNow};
}

} // namespace

// Nothing is measured before a text or a font is given: the font a label
// starts with is the application's, which the clock does not show.
ClockFaceLabel::ClockFaceLabel(QWidget* parent) : QWidget(parent)
{
    // The line stands from the left, and a new text says what it repaints:
    // a size it takes with it repaints only what it uncovers, not the whole
    // label, as "11" kerned narrows the seconds and the next second widens
    // them again, twice a minute.
    setAttribute(Qt::WA_StaticContents);
}

ClockFaceLabel::~ClockFaceLabel() = default;

QString ClockFaceLabel::text() const
{
    return text_;
}

void ClockFaceLabel::setText(const QString& text)
{
    update(ReplaceText(text));
}

QRect ClockFaceLabel::ReplaceText(const QString& text)
{
    CatchUp();
    if (text == text_)
        return {};
    text_ = text;
    const auto differing = LayOut(text);
    FitSize();
    return differing ? Strip(differing->first, differing->second) : rect();
}

std::optional<QRect> ClockFaceLabel::Foresee(const QString& text)
{
    // A strip is as high as the label.
    const auto differing = LayOut(text);
    if (!differing || size_.height() != height())
        return std::nullopt;
    return Strip(differing->first, differing->second);
}

void ClockFaceLabel::DeferText(const QString& text, const QSize& size)
{
    text_ = text;
    if (size == this->size())
        return;
    // Resized as it stands, the label would have the toolkit repaint what it
    // uncovers or takes in, and the parent there, all of which the caller
    // puts up: with "11" kerned, twice a minute, each such repaint cost as
    // much as eleven ordinary seconds. While the toolkit counts a widget
    // outside the window system's range, a new size invalidates nothing; the
    // resize event still comes.
    setAttribute(Qt::WA_OutsideWSRange, true);
    resize(size);
    setAttribute(Qt::WA_OutsideWSRange, false);
    updateGeometry();
}

void ClockFaceLabel::CatchUp()
{
    if (laidOut_ == text_)
        return;
    LayOut(text_);
    FitSize();
}

std::optional<std::pair<qsizetype, qsizetype>> ClockFaceLabel::LayOut(const QString& text)
{
    QVector<Run> replaced;
    const qsizetype standing = Arrange(text, replaced);
    const qreal baselineBefore = baseline_;
    Measure();
    // Every run stands higher or lower where the baseline moved: none
    // paints where it did.
    if (baseline_ != baselineBefore)
        return std::nullopt;
    // The rows a strip covers hold the old runs' ink as well as the new.
    inkAbove_ = 0;
    inkBelow_ = 0;
    for (const QVector<Run>* runs : {&runs_, &replaced}) {
        for (const Run& run : *runs) {
            inkAbove_ = std::max(inkAbove_, run.shape->inkAbove);
            inkBelow_ = std::max(inkBelow_, run.shape->inkBelow);
        }
    }
    // Where the text narrowed, what the old runs painted past its end is no
    // longer the label's, and the toolkit repaints it as uncovered; within
    // the label the strip of the new runs reaches as far as the old ones
    // did.
    const auto [first, last] = Differing<Run>(replaced, std::span(runs_.cbegin() + standing, runs_.cend()));
    return std::pair(standing + first, standing + last);
}

void ClockFaceLabel::FitSize()
{
    if (size() == size_)
        return;
    resize(size_);
    updateGeometry();
}

QString ClockFaceLabel::RunsWithin(const QRect& rect) const
{
    const qreal ratio = devicePixelRatioF();
    QString within;
    AppendPlace(within, baseline_);
    for (qsizetype i = 0; i < runs_.size(); ++i) {
        if (PaintsWithin(i, rect, ratio)) {
            AppendPlace(within, runs_[i].x);
            within += runs_[i].text;
            within += u'\n';
        }
    }
    return within;
}

QList<int> ClockFaceLabel::InkEdgesWithin(const QRect& rect) const
{
    const qreal ratio = devicePixelRatioF();
    QList<int> edges;
    for (qsizetype i = 0; i < runs_.size(); ++i) {
        if (PaintsWithin(i, rect, ratio)) {
            const auto [first, last] = PaintedColumns(runs_[i], ratio);
            edges << first << last;
        }
    }
    return edges;
}

QSize ClockFaceLabel::sizeHint() const
{
    return size_;
}

QSize ClockFaceLabel::minimumSizeHint() const
{
    return size_;
}

void ClockFaceLabel::paintEvent(QPaintEvent* event)
{
    CatchUp();
    QPainter painter(this);
    painter.setPen(QPen(palette().brush(QPalette::WindowText), 0));
    for (qsizetype i = 0; i < runs_.size(); ++i) {
        if (!Strip(i, i + 1).intersects(event->rect()))
            continue;
        const Run& run = runs_[i];
        run.shape->layout->draw(&painter, QPointF(run.x, baseline_ - run.shape->ascent));
    }
}

void ClockFaceLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        Relayout();
    QWidget::changeEvent(event);
}

qsizetype ClockFaceLabel::Arrange(const QString& text, QVector<Run>& replaced)
{
    // Dropped before any run of this text is made, so that none it holds
    // points into what is dropped; the replaced runs then point into it
    // too, and are only compared.
    const bool dropped = shapes_.size() >= MaxShapes;
    if (dropped)
        shapes_.clear();
    const bool whole = LaidOutWhole(text);
    // The runs laid out that end before the first character that differs
    // stand as they did: the seconds change, the rest of the line stays. So does
    // the run that ends at that character, where the new text ends a run
    // there too: the colon before "10" after "09".
    qsizetype standing = 0;
    qsizetype start = 0;
    if (!dropped && !whole) {
        qsizetype differs = 0;
        while (differs < text.size() && differs < laidOut_.size() && text[differs] == laidOut_[differs])
            ++differs;
        const qsizetype standsUpTo = differs > 0 && RunEndsAt(text, differs) ? differs + 1 : differs;
        while (standing < runs_.size() && start + runs_[standing].text.size() < standsUpTo)
            start += runs_[standing++].text.size();
    }
    laidOut_ = text;
    replaced = runs_.mid(standing);
    runs_.resize(standing);

    const auto append = [&](QStringView run) {
        qreal x = 0;
        if (!runs_.isEmpty()) {
            const Run& previous = runs_.last();
            x = previous.x + previous.shape->advance + Kerning(previous.text.back(), run.front());
        }
        const auto& [kept, shape] = Shaped(run);
        runs_.append({kept, x, &shape});
    };
    if (whole) {
        if (!text.isEmpty())
            append(text);
        return standing;
    }
    for (qsizetype i = start + 1; i <= text.size(); ++i) {
        if (RunEndsAt(text, i)) {
            append(QStringView(text).sliced(start, i - start));
            start = i;
        }
    }
    return standing;
}

const ClockFaceLabel::KeptShape& ClockFaceLabel::Shaped(QStringView run)
{
    if (const auto kept = shapes_.find(run); kept != shapes_.end())
        return *kept;
    // Laid out as a label lays out its line: in the label's font, on its
    // device, unwrapped, from the left.
    Shape shape;
    const QString text = run.toString();
    shape.layout = std::make_unique<QTextLayout>(text, font(), this);
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::ManualWrap);
    shape.layout->setTextOption(option);
    shape.layout->setCacheEnabled(true);
    shape.layout->beginLayout();
    QTextLine line = shape.layout->createLine();
    line.setLineWidth(UnboundedLineWidth);
    line.setPosition(QPointF(0, 0));
    shape.layout->endLayout();
    shape.advance = line.horizontalAdvance();
    shape.naturalWidth = line.naturalTextWidth();
    shape.ascent = line.ascent();
    shape.descent = line.descent();
    const QFontMetricsF metrics(font(), this);
    const QRectF ink = metrics.boundingRect(text);
    shape.inkLeft = std::min(0.0, ink.left());
    shape.inkRight = std::max(shape.advance, ink.right());
    // A bounding rect is as high as the line at least.
    const QRectF tight = metrics.tightBoundingRect(text);
    shape.inkAbove = -tight.top();
    shape.inkBelow = tight.bottom();
    return *shapes_.emplace(text, std::move(shape)).first;
}

qreal ClockFaceLabel::Kerning(QChar left, QChar right)
{
    const quint32 pair = quint32(left.unicode()) << 16 | right.unicode();
    if (const auto kept = kerning_.find(pair); kept != kerning_.end())
        return kept->second;
    const QFontMetricsF metrics(font(), this);
    const qreal kerning = metrics.horizontalAdvance(QString(left) + right) - Advance(metrics, left)
        - Advance(metrics, right);
    kerning_.emplace(pair, kerning);
    return kerning;
}

// Each text shaped costs about as much as a second's tick: a pair new to the
// label, as each of the first minutes brings, shapes one text, not three.
qreal ClockFaceLabel::Advance(const QFontMetricsF& metrics, QChar character)
{
    if (const auto kept = advances_.find(character.unicode()); kept != advances_.end())
        return kept->second;
    return advances_.emplace(character.unicode(), metrics.horizontalAdvance(QString(character))).first->second;
}

void ClockFaceLabel::Measure()
{
    qreal ascent = 0;
    qreal descent = 0;
    qreal width = 0;
    if (runs_.isEmpty()) {
        const QFontMetricsF metrics(font(), this);
        ascent = metrics.ascent();
        descent = metrics.descent();
    }
    for (const Run& run : std::as_const(runs_)) {
        ascent = std::max(ascent, run.shape->ascent);
        descent = std::max(descent, run.shape->descent);
        width = run.x + run.shape->naturalWidth;
    }
    // A label measures its text from the top left and rounds up, and draws it
    // centred in the height it took.
    const qreal height = ascent + descent;
    size_ = QSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    baseline_ = (size_.height() - height) / 2 + ascent;
}

QRect ClockFaceLabel::Strip(qsizetype first, qsizetype last) const
{
    if (first >= last)
        return {};
    // Antialiasing may reach a pixel beyond the outline, and hinting moves
    // an outline's top and bottom to the pixel grid.
    const int left = static_cast<int>(std::floor(runs_[first].x + runs_[first].shape->inkLeft)) - 1;
    const int right = static_cast<int>(std::ceil(runs_[last - 1].x + runs_[last - 1].shape->inkRight)) + 1;
    const int top = std::max(0, static_cast<int>(std::floor(baseline_ - inkAbove_)) - 2);
    const int bottom = std::min(height(), static_cast<int>(std::ceil(baseline_ + inkBelow_)) + 2);
    return QRect(left, top, right - left, bottom - top);
}

bool ClockFaceLabel::PaintsWithin(qsizetype i, const QRect& rect, qreal ratio) const
{
    const QRect strip = Strip(i, i + 1);
    if (!strip.intersects(rect))
        return false;
    if (rect.left() <= strip.left() && strip.right() <= rect.right())
        return true;
    // A run that only its strip's edge brings into `rect`: the minutes
    // beside the seconds, whose strip reaches past the colon in some
    // minutes but whose ink does not. Naming them would make each such
    // minute's seconds pictures of their own.
    const auto [first, last] = PaintedColumns(runs_[i], ratio);
    return first < last && first <= rect.right() && last > rect.left();
}

std::pair<int, int> ClockFaceLabel::PaintedColumns(const Run& run, qreal ratio) const
{
    // Glyphs are placed to a fraction of a pixel, and the fraction decides
    // which pixels their edges touch.
    const qreal top = baseline_ - run.shape->ascent;
    const auto inSixtyFourths = [](qreal value) { return static_cast<quint32>(qRound(value * 64)); };
    const qreal originColumn = std::floor(run.x);
    const qreal dx = run.x - originColumn;
    const qreal dy = top - std::floor(top);
    const quint32 phase = inSixtyFourths(dx) | inSixtyFourths(dy) << 7 | inSixtyFourths(ratio) << 14;
    auto found = run.shape->paintedColumns.find(phase);
    if (found == run.shape->paintedColumns.end()) {
        // Black on white, opaque, where subpixel antialiasing spreads the
        // furthest: a window paints no wider than this. A line's height of
        // room above and below holds what reaches out of the line.
        const int pad = static_cast<int>(std::ceil(-run.shape->inkLeft)) + 2;
        const qreal lineHeight = std::ceil(run.shape->ascent + run.shape->descent);
        QImage canvas((QSizeF(pad + std::ceil(run.shape->inkRight) + 3, 3 * lineHeight) * ratio).toSize(),
                      QImage::Format_RGB32);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            painter.setPen(Qt::black);
            run.shape->layout->draw(&painter, QPointF(pad + dx, lineHeight + dy));
        }
        const auto [first, last] = InkedColumns(canvas);
        const std::pair<int, int> columns = first < last
            ? std::pair(static_cast<int>(std::floor(first / ratio)) - pad,
                        static_cast<int>(std::ceil(last / ratio)) - pad)
            : std::pair(0, 0);
        found = run.shape->paintedColumns.emplace(phase, columns).first;
    }
    const int origin = static_cast<int>(originColumn);
    return {origin + found->second.first, origin + found->second.second};
}

void ClockFaceLabel::Relayout()
{
    runs_.clear();
    shapes_.clear();
    kerning_.clear();
    advances_.clear();
    // Without a text there is nothing to show in the font, and measuring it
    // would load its font engine: the clock's labels take a few fonts before
    // their first text (the design's, the stored face, the desktop's
    // antialiasing). The first text is measured in the font the label has
    // then.
    if (text_.isEmpty())
        return;
    LayOut(text_);
    FitSize();
    update();
}
