#include "ui/ClockFaceLabel.h"

#include "ui/WindowStyle.h"

#include <QLabel>
#include <QPaintEvent>
#include <QtTest>

namespace {

constexpr quint32 TextColour = 0x00FFFF; // yellow, 0x00BBGGRR
const QColor Ground(0, 0, 96);

QFont Face(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// What a widget paints over the ground, in an image of `size`.
QImage Drawn(QWidget& widget, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Ground);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A label of the kind that drew the clock text before, at the size it asks
// for.
std::unique_ptr<QLabel> Label(const QFont& font, const QString& text)
{
    auto label = std::make_unique<QLabel>();
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    SetTextColor(*label, TextColour);
    label->setText(text);
    label->resize(label->sizeHint());
    return label;
}

QImage DrawnAsLabel(const QFont& font, const QString& text, const QSize& size)
{
    return Drawn(*Label(font, text), size);
}

// A label of `font` showing `text` in `window`, shown on the screen; none
// where the window was not.
ClockFaceLabel* ShownIn(QWidget& window, const QFont& font, const QString& text)
{
    auto* face = new ClockFaceLabel(&window);
    face->setFont(font);
    SetTextColor(*face, TextColour);
    face->setText(text);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    QCoreApplication::processEvents();
    return face;
}

// Collects, in the coordinates of the window, what the label and the window
// behind it repaint.
class PaintRecorder : public QObject {
public:
    PaintRecorder(QWidget& window, QWidget& label) : window_(window)
    {
        window.installEventFilter(this);
        label.installEventFilter(this);
    }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            painted += region.translated(widget->mapTo(&window_, QPoint(0, 0)));
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

class tst_ClockFaceLabel : public QObject {
    Q_OBJECT

private slots:
    void drawsAndMeasuresAsALabel_data();
    void drawsAndMeasuresAsALabel();
    void repaintsWhatChanged_data();
    void repaintsWhatChanged();
    void followsItsFont_data();
    void followsItsFont();
    void namesWhatPaintsIntoAStrip_data();
    void namesWhatPaintsIntoAStrip();
    void arrangesANewTextAsWhenGivenFirst_data();
    void arrangesANewTextAsWhenGivenFirst();
    void namesAsWhenGivenFirstSecondAfterSecond_data();
    void namesAsWhenGivenFirstSecondAfterSecond();
    void foreseesATextAndShowsItOnlyOnceTaken_data();
    void foreseesATextAndShowsItOnlyOnceTaken();
};

void tst_ClockFaceLabel::drawsAndMeasuresAsALabel_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    const QFont sans = Face(QStringLiteral("Liberation Sans"), 14.25, false, false);
    QTest::newRow("time") << sans << QStringLiteral("13:05:09 ");
    // Liberation Sans kerns the pair 11.
    QTest::newRow("kerned digits") << sans << QStringLiteral("11:11:11 ");
    QTest::newRow("date, weekday and time")
        << sans << QStringLiteral("2026/12/21(Mon) 11:01 PM ");
    QTest::newRow("a Japanese weekday from a fallback font")
        << sans << QStringLiteral("12/21(月) 午後 01:10 ");
    QTest::newRow("Japanese face, bold") << Face(QStringLiteral("IPAGothic"), 20, true, false)
                                         << QStringLiteral("2026年12月21日(月) 23:59:59 ");
    QTest::newRow("serif, bold italic") << Face(QStringLiteral("Liberation Serif"), 18, true, true)
                                        << QStringLiteral("10:47:21 AM ");
    QTest::newRow("large") << Face(QStringLiteral("Liberation Sans"), 99, false, false)
                           << QStringLiteral("11:41:17 ");
    QTest::newRow("no digits") << sans << QStringLiteral("(Mon) ");
}

// The clock text looks and measures as before, when a QLabel drew it: the
// window keeps its size for the same settings.
void tst_ClockFaceLabel::drawsAndMeasuresAsALabel()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    ClockFaceLabel face;
    face.setFont(font);
    SetTextColor(face, TextColour);
    face.setText(text);

    const std::unique_ptr<QLabel> label = Label(font, text);
    QCOMPARE(face.sizeHint(), label->sizeHint());
    QCOMPARE(face.size(), face.sizeHint());
    const QSize canvas = label->size() + QSize(8, 8);
    QCOMPARE(Drawn(face, canvas), Drawn(*label, canvas));
}

void tst_ClockFaceLabel::repaintsWhatChanged_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("untouchedLeft"); // pixels from the left no repaint reaches
    QTest::addColumn<int>("untouchedRows"); // rows of the label's top and bottom no repaint reaches
    const QFont sans = Face(QStringLiteral("Liberation Sans"), 14.25, false, false);
    QTest::newRow("the next second") << sans << QStringLiteral("13:05:09 ") << QStringLiteral("13:05:10 ") << 40
                                     << 2;
    QTest::newRow("kerning narrows the text")
        << sans << QStringLiteral("13:10:59 ") << QStringLiteral("13:11:00 ") << 0 << 0;
    QTest::newRow("the next second narrows the text")
        << sans << QStringLiteral("13:05:10 ") << QStringLiteral("13:05:11 ") << 40 << 0;
    QTest::newRow("and widens it again") << sans << QStringLiteral("13:05:11 ") << QStringLiteral("13:05:12 ") << 40
                                         << 0;
    QTest::newRow("a shorter text") << sans << QStringLiteral("12:59:59 ") << QStringLiteral("1:00:00 ") << 0 << 0;
    QTest::newRow("a longer text") << sans << QStringLiteral("9:59 ") << QStringLiteral("10:00 ") << 0 << 0;
    QTest::newRow("italic ink past its advance")
        << Face(QStringLiteral("Liberation Serif"), 99, true, true) << QStringLiteral("13:05:19 ")
        << QStringLiteral("13:05:17 ") << 200 << 20;
    QTest::newRow("a taller line") << sans << QStringLiteral("12/21(Mon) 13:05 ")
                                   << QStringLiteral("12/21(月) 13:05 ") << 0 << 0;
}

// What a new text changes on the screen is repainted, and what stays the
// same is not.
void tst_ClockFaceLabel::repaintsWhatChanged()
{
    QFETCH(QFont, font);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, untouchedLeft);
    QFETCH(int, untouchedRows);
    QWidget window;
    window.resize(640, 160);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Ground);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    ClockFaceLabel* face = ShownIn(window, font, before);
    QVERIFY(face);

    PaintRecorder recorder(window, *face);
    face->setText(after);
    QCoreApplication::processEvents();

    const QImage was = DrawnAsLabel(font, before, window.size());
    const QImage is = DrawnAsLabel(font, after, window.size());
    for (int y = 0; y < is.height(); ++y) {
        for (int x = 0; x < is.width(); ++x) {
            if (was.pixel(x, y) != is.pixel(x, y) && !recorder.painted.contains(QPoint(x, y)))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 changed but was not repainted").arg(x).arg(y)));
        }
    }
    QVERIFY(!recorder.painted.intersects(QRect(0, 0, untouchedLeft, window.height())));
    // Digits leave rows of the line above and below them untouched.
    QVERIFY(!recorder.painted.intersects(QRect(0, 0, window.width(), untouchedRows)));
    QVERIFY(!recorder.painted.intersects(QRect(0, face->height() - untouchedRows, window.width(), untouchedRows)));
}

// A new font lays the same text out anew, and the size follows. A label
// without a text measures nothing when its font changes (the clock's take a
// few fonts before their first text), and its next text is laid out in the
// font it has then, not from what an earlier font made of the same runs.
void tst_ClockFaceLabel::followsItsFont_data()
{
    QTest::addColumn<bool>("emptiedMeanwhile");
    QTest::newRow("with its text") << false;
    QTest::newRow("without a text, through another font") << true;
}

void tst_ClockFaceLabel::followsItsFont()
{
    QFETCH(bool, emptiedMeanwhile);
    const QString text = QStringLiteral("11:11:11 ");
    ClockFaceLabel face;
    face.setFont(Face(QStringLiteral("Liberation Sans"), 14.25, false, false));
    SetTextColor(face, TextColour);
    face.setText(text);
    if (emptiedMeanwhile) {
        face.setText(QString());
        face.setFont(Face(QStringLiteral("Liberation Mono"), 20, true, false));
    }
    const QFont last = Face(QStringLiteral("Liberation Serif"), 30, false, true);
    face.setFont(last);
    if (emptiedMeanwhile)
        face.setText(text);

    const std::unique_ptr<QLabel> label = Label(last, text);
    QCOMPARE(face.size(), label->size());
    QCOMPARE(Drawn(face, label->size()), Drawn(*label, label->size()));
}

void tst_ClockFaceLabel::namesWhatPaintsIntoAStrip_data()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("the clock's own face") << Face(QStringLiteral("Liberation Sans"), 14.25, false, false);
    QTest::newRow("large") << Face(QStringLiteral("Liberation Sans"), 40, false, false);
    QTest::newRow("bold italic, reaching out of its advance")
        << Face(QStringLiteral("Liberation Serif"), 18, true, true);
}

// A strip is named by what is painted in it: a second shown again at its
// place is named as before, whichever minute stands beside it, and where
// two texts name a strip alike they paint it alike. The strips are those of
// the seconds, reaching further left: a few pixels, as where the shadow's
// strip is added to the text's, up to into the minute.
void tst_ClockFaceLabel::namesWhatPaintsIntoAStrip()
{
    QFETCH(QFont, font);
    ClockFaceLabel face;
    face.setFont(font);
    SetTextColor(face, TextColour);
    face.setText(QStringLiteral("12:34:56 "));
    const QRect seconds = face.ReplaceText(QStringLiteral("12:34:57 "));
    QVERIFY(!seconds.isEmpty());

    QStringList minutes;
    for (int minute : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20, 34, 47, 59})
        minutes << QStringLiteral("12:%1:57 ").arg(minute, 2, 10, QChar(u'0'));
    for (int reach = 0; reach <= seconds.width(); ++reach) {
        const QRect strip = seconds.adjusted(-reach, 0, 0, 0);
        QHash<QString, QImage> paintedFor;
        for (const QString& text : std::as_const(minutes)) {
            face.setText(text);
            const QString named = face.RunsWithin(strip);
            const QImage painted = Drawn(face, face.size()).copy(strip);
            const auto same = paintedFor.constFind(named);
            if (same == paintedFor.cend())
                paintedFor.insert(named, painted);
            else if (*same != painted)
                QFAIL(qPrintable(QStringLiteral("%1 paints a strip %2 px wider otherwise than a minute named alike")
                                     .arg(text)
                                     .arg(reach)));
        }
        if (reach <= 3)
            QCOMPARE(paintedFor.size(), 1);
    }

    face.setText(QStringLiteral("12:35:57 "));
    const QString named = face.RunsWithin(seconds);
    face.setText(QStringLiteral("12:35:58 "));
    QVERIFY(face.RunsWithin(seconds) != named);
    // The same second moved along the line is painted elsewhere.
    face.setText(QStringLiteral("日12:35:57 "));
    QVERIFY(face.RunsWithin(seconds) != named);
}

void tst_ClockFaceLabel::arrangesANewTextAsWhenGivenFirst_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("the next second") << QStringLiteral("13:05:09 ") << QStringLiteral("13:05:10 ");
    QTest::newRow("a number grows at its end") << QStringLiteral("12:5 ") << QStringLiteral("12:55 ");
    QTest::newRow("a shorter text") << QStringLiteral("12:59:59 ") << QStringLiteral("12:59:5");
    QTest::newRow("laid out whole") << QStringLiteral("12:00 ") << QStringLiteral("12:00 \u05D0");
}

// A label keeps the runs that a new text leaves as they are; the line it
// then stands on is the one a label given the new text at once lays out.
void tst_ClockFaceLabel::arrangesANewTextAsWhenGivenFirst()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QFont font = Face(QStringLiteral("Liberation Sans"), 20, false, false);
    ClockFaceLabel changed;
    changed.setFont(font);
    changed.setText(before);
    changed.setText(after);
    ClockFaceLabel fresh;
    fresh.setFont(font);
    fresh.setText(after);
    QCOMPARE(changed.RunsWithin(changed.rect()), fresh.RunsWithin(fresh.rect()));
    QCOMPARE(changed.size(), fresh.size());
}

void tst_ClockFaceLabel::foreseesATextAndShowsItOnlyOnceTaken_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("foreseen"); // false: the line grows taller
    QTest::newRow("the next second") << QStringLiteral("13:05:09 ") << QStringLiteral("13:05:10 ") << true;
    QTest::newRow("kerning narrows the text") << QStringLiteral("13:05:10 ") << QStringLiteral("13:05:11 ") << true;
    // Devanagari from a fallback font with a taller line.
    QTest::newRow("a taller line") << QStringLiteral("13:05 ") << QStringLiteral("13:05 \u0928") << false;
}

// A text foreseen changes and names the strip that replacing the text would,
// and asks for its size, but shows nothing of it: the label paints the text
// it shows at the size it has, and takes a text after it as after that one.
// A text deferred with its size has the toolkit repaint nothing, the size
// neither, is painted as one taken, and a text after it replaces it as it
// replaces one taken.
void tst_ClockFaceLabel::foreseesATextAndShowsItOnlyOnceTaken()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, foreseen);
    const QFont font = Face(QStringLiteral("Liberation Sans"), 14.25, false, false);
    const QString next = QStringLiteral("13:05:12 ");
    const auto given = [&font](const QString& text) {
        auto label = std::make_unique<ClockFaceLabel>();
        label->setFont(font);
        SetTextColor(*label, TextColour);
        label->setText(text);
        return label;
    };
    const auto face = given(before);
    const QSize size = face->size();
    const auto replaced = given(before);
    const QRect strip = replaced->ReplaceText(after);

    const std::optional<QRect> foresees = face->Foresee(after);
    QCOMPARE(foresees.has_value(), foreseen);
    if (foresees) {
        QCOMPARE(*foresees, strip);
        QCOMPARE(face->RunsWithin(strip), replaced->RunsWithin(strip));
        QCOMPARE(face->sizeHint(), replaced->size());
    }
    QCOMPARE(face->size(), size);
    const QSize canvas = size + QSize(8, 8);
    QCOMPARE(face->text(), before);
    QCOMPARE(Drawn(*face, canvas), DrawnAsLabel(font, before, canvas));
    QCOMPARE(face->ReplaceText(next), given(before)->ReplaceText(next));
    if (!foresees)
        return;

    QWidget window;
    window.resize(canvas);
    ClockFaceLabel* shown = ShownIn(window, font, before);
    QVERIFY(shown);
    shown->Foresee(after);
    const QSize foreseenSize = shown->sizeHint();
    shown->CatchUp();
    PaintRecorder recorder(window, *shown);
    shown->DeferText(after, foreseenSize);
    QCoreApplication::processEvents();
    QVERIFY(recorder.painted.isEmpty());
    QCOMPARE(shown->text(), after);
    QCOMPARE(shown->size(), replaced->size());
    QCOMPARE(Drawn(*shown, canvas), DrawnAsLabel(font, after, canvas));
    shown->setText(before);
    shown->DeferText(after, foreseenSize);
    QCOMPARE(shown->ReplaceText(before), replaced->ReplaceText(before));
}

void tst_ClockFaceLabel::namesAsWhenGivenFirstSecondAfterSecond_data()
{
    QTest::addColumn<int>("reach");    // pixels the strip reaches left of what changed
    QTest::addColumn<bool>("held");    // the strip of the first second, asked every second
    QTest::newRow("what each second changes") << 0 << false;
    QTest::newRow("the seconds with a shadow's reach, held") << 3 << true;
    QTest::newRow("into the minute, held") << 20 << true;
}

// Second after second, across minutes and an hour that widens the text, a
// label names a strip as a label given the same text at once names it.
void tst_ClockFaceLabel::namesAsWhenGivenFirstSecondAfterSecond()
{
    QFETCH(int, reach);
    QFETCH(bool, held);
    const QFont font = Face(QStringLiteral("Liberation Sans"), 14.25, false, false);
    const auto textAt = [](int second) {
        return QTime(9, 57, 58).addSecs(second).toString(QStringLiteral("H:mm:ss ")); };
    ClockFaceLabel walking;
    walking.setFont(font);
    walking.setText(textAt(0));
    const QRect first = walking.ReplaceText(textAt(1)).adjusted(-reach, 0, 0, 0);
    for (int second = 2; second <= 135; ++second) {
        const QString text = textAt(second);
        const QRect changed = walking.ReplaceText(text).adjusted(-reach, 0, 0, 0);
        const QRect strip = held ? first : changed;
        ClockFaceLabel fresh;
        fresh.setFont(font);
        fresh.setText(text);
        QCOMPARE(walking.RunsWithin(strip), fresh.RunsWithin(strip));
    }
}

QTEST_MAIN(tst_ClockFaceLabel)
#include "tst_ClockFaceLabel.moc"
