#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <QTextLayout>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

class QFontMetricsF;

// A one-line label for the clock face: it shows its text as a QLabel of the
// same font does, pixel for pixel, and takes the size a QLabel would. It is
// built for a text of which a digit or two change every second. The text is
// cut into runs, each digit one and what lies between numbers another; a
// run is laid out once per font and kept, and stands where the one before it
// ends, with the font's kerning between the two. A new text repaints only
// the runs that changed or moved. A QLabel shapes the whole text three times
// for that, the costliest part of the clock's second by far.
class ClockFaceLabel : public QWidget {
    Q_OBJECT

public:
    explicit ClockFaceLabel(QWidget* parent = nullptr);
    ~ClockFaceLabel() override;

    QString text() const;
    // Shows `text` and takes the size it needs.
    void setText(const QString& text);
    // Takes `text` and the size it needs as setText does, but leaves the
    // repainting to the caller: returns the part of the label that now shows
    // something else.
    QRect ReplaceText(const QString& text);
    // Names what the label paints within `rect`: each run whose ink reaches
    // into it, with its place, as the text last laid out stands.
    QString RunsWithin(const QRect& rect) const;
    // The columns where the ink of each run that RunsWithin names begins
    // and ends, [first, last) for each: between two neighbouring edges the
    // same runs paint.
    QList<int> InkEdgesWithin(const QRect& rect) const;

    // For working out the texts ahead at once: lays `text` out as
    // ReplaceText would after the text last laid out, and returns the part
    // of the label it would change, while the label goes on showing its
    // text and keeps its size; sizeHint() is the one `text` needs. None
    // where `text` moves the baseline or needs another height.
    std::optional<QRect> Foresee(const QString& text);
    // Takes `text` without laying it out, and `size`, the sizeHint() its
    // Foresee gave: the caller puts up what the label paints with it, as
    // foreseen, and what the new size uncovers. The label lays it out before
    // it next paints or takes a text.
    void DeferText(const QString& text, const QSize& size);
    // Lays the text out where the one last laid out is another.
    void CatchUp();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A run laid out in the current font.
    struct Shape {
        std::unique_ptr<QTextLayout> layout;
        qreal advance = 0;      // to where the next run starts
        qreal naturalWidth = 0; // the ink's extent as a label measures it
        qreal ascent = 0;
        qreal descent = 0;
        // Where its ink begins and ends, from its origin: italics and some
        // glyphs reach out of the advance.
        qreal inkLeft = 0;
        qreal inkRight = 0;
        // How far its ink reaches above and below the baseline.
        qreal inkAbove = 0;
        qreal inkBelow = 0;
        // The columns it really paints, [first, last) from the pixel its
        // origin falls in, by where in that pixel it falls and the pixel
        // ratio (PaintedColumns).
        mutable std::unordered_map<quint32, std::pair<int, int>> paintedColumns;
    };
    // A run of the text and where it stands, pixels from the left edge.
    struct Run {
        QString text;
        qreal x = 0;
        const Shape* shape = nullptr;
        bool operator==(const Run& other) const { return text == other.text && x == other.x; }
    };

    // Looked up by a piece of the text, without copying it out.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(QStringView text) const { return qHash(text); }
    };
    using KeptShape = std::pair<const QString, Shape>;

    // Lays `text` out in runs_ after the text laid out last and measures
    // it: the runs [first, last) now differ from before, none where the
    // baseline moved and the whole label does.
    std::optional<std::pair<qsizetype, qsizetype>> LayOut(const QString& text);
    // Takes the size the text laid out needs.
    void FitSize();
    // Lays `text` out in runs_: the runs laid out that end before its first
    // character that differs stand as they did, the others move to
    // `replaced`. Returns how many stand.
    qsizetype Arrange(const QString& text, QVector<Run>& replaced);
    const KeptShape& Shaped(QStringView run);
    qreal Kerning(QChar left, QChar right);
    // The advance of `character` alone.
    qreal Advance(const QFontMetricsF& metrics, QChar character);
    // Where the current runs' baseline lies and how high and wide they
    // stand, as a label centres one line of text in its height.
    void Measure();
    // The strip of the label that runs [first, last) paint, in the rows
    // the text changes.
    QRect Strip(qsizetype first, qsizetype last) const;
    // Whether run `i` paints a pixel within `rect`, at pixel ratio `ratio`.
    bool PaintsWithin(qsizetype i, const QRect& rect, qreal ratio) const;
    // The columns of the label that `run` paints, [first, last).
    std::pair<int, int> PaintedColumns(const Run& run, qreal ratio) const;
    // Lays the text out anew in the current font; a label without a text
    // keeps its size until it takes one.
    void Relayout();

    QString text_;
    // What runs_ are of: text_, unless a text was deferred or foreseen since.
    QString laidOut_;
    QVector<Run> runs_;
    QSize size_ {0, 0};
    qreal baseline_ = 0;
    // How far above and below the baseline the ink of the runs laid out
    // last, and of those they replaced, reaches: the rows of the label a
    // new text changes, which for digits leave out a third of its height.
    qreal inkAbove_ = 0;
    qreal inkBelow_ = 0;
    // What the current font makes of each run, of each pair of characters
    // where two runs meet and of each character of such a pair.
    std::unordered_map<QString, Shape, TextHash, std::equal_to<>> shapes_;
    std::unordered_map<quint32, qreal> kerning_;
    std::unordered_map<char16_t, qreal> advances_;
};
