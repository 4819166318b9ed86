/*
 * Drives the settings dialog with simulated mouse and keyboard input and checks three things: the
 * preview, the stored settings and the clock's labels. World holds the state a test shares with
 * its dialog: a fake platform, a context with settings, and two labels standing for the clock. A
 * test changes that state first, because the dialog takes it over when Open() builds it, then
 * clicks and reads the preview controls. Only OK (or Enter) carries the choices into the settings
 * and the labels, so the checks on those come after it. Clicks go through the native window, so a
 * dialog must be on screen before one is sent.
 */
#include "dialogs/frmConfig.h"

#include "tests/support/FakePlatform.h"
#include "ui/ChronelContext.h"
#include "ui/ClockFaceLabel.h"
#include "ui/InterfaceLook.h"
#include "ui/WindowStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWindow>

#include <memory>
#include <optional>

// Lets an optional colour be a data column: doubleClick_data fills it and doubleClick fetches it,
// an empty one standing for a cancelled colour dialog.
Q_DECLARE_METATYPE(std::optional<quint32>)

namespace {

// Colours are numbers with blue in the high byte and red in the low one, so 0xFF0000 is blue and
// 0x0000FF is red, the reverse of the usual web notation.
constexpr quint32 Cyan = 0xFFFF00;
constexpr quint32 Teal = 0x808000;
constexpr quint32 Black = 0x000000;
constexpr quint32 Blue = 0xFF0000;
constexpr quint32 Red = 0x0000FF;
constexpr quint32 DarkRed = 0x000080;

// What the store gives on a first start at 15 twips per pixel.
Settings DefaultSettings()
{
    // Offsets are kept in twips: 30 at 15 twips per pixel moves the shadow 2 pixels. FormatCode is
    // a set of bits, and 4 ticks only chkFormat[2]. The custom colours are all 10, which is 0x0A
    // and so easy to tell from the presets.
    Settings s;
    s.Show3D = 1;
    s.FontSize = 14;
    s.FontName = QStringLiteral("Arial");
    s.FontColor = Cyan;
    s.ShadowColor = Teal;
    s.ShadowX = 30;
    s.ShadowY = 30;
    s.FormatCode = 4;
    s.ExitEnabled = 1;
    s.Signal = 1;
    s.CustomColor.fill(10);
    return s;
}

// Reads the background from the palette's Window role, not from drawn pixels, and turns it into
// the same blue-high number the constants use.
quint32 BackColor(const QWidget& widget)
{
    return ValueFromColor(widget.palette().color(QPalette::Window));
}

// Both labels are placed within the same parent, so the difference of their positions is the
// shadow's offset in pixels, whatever place the text itself has.
QPoint ShadowOffset(const frmConfig& dialog)
{
    return dialog.lblShadow->pos() - dialog.lblFont->pos();
}

// Mouse input goes to the dialog's window and reaches whatever control lies
// on top at that point, as a user's click does.
QPoint InWindow(QWidget& control, QPoint local)
{
    return control.mapTo(control.window(), local);
}

// Sends the click to the native window, which leaves Qt to find the receiver. A control that is
// covered at that point does not get it, unlike with a click sent straight to the widget. The
// window handle exists only once the dialog has been shown.
void ClickAt(QWidget& control, QPoint local)
{
    QTest::mouseClick(control.window()->windowHandle(), Qt::LeftButton, {}, InWindow(control, local));
}

void Click(QWidget& control)
{
    ClickAt(control, control.rect().center());
}

// Qt's simulated double click includes an ordinary click first, so the handling of a single click
// has already run when the double click arrives.
void DoubleClick(QWidget& control)
{
    QTest::mouseDClick(control.window()->windowHandle(), Qt::LeftButton, {},
                       InWindow(control, control.rect().center()));
}

// A point inside one part of a scroll bar (arrow or track), as its style lays it out.
QPoint PartOf(const QScrollBar& bar, QStyle::SubControl part)
{
    // The style computes the parts from the option alone, so range, position and steps are copied
    // from the bar as it stands. The thumb's place depends on sliderPosition, so its point has to
    // be asked for again after each move.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    // Styles read the direction from this state flag as well as from the orientation, and
    // initFrom() knows nothing of scroll bars.
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar).center();
}

// The clock window's two labels as the clock styles them by default, the
// settings of a first start, and a fake platform at 15 twips per pixel with
// "Arial" installed.
struct World {
    // The order matters: the context is built on the platform, and the labels are children of the
    // clock widget, which deletes them. The clock widget is never shown, so tests ask its labels
    // for isHidden(), since isVisible() would be false in any case.
    FakePlatform platform;
    ChronelContext context{platform};
    QWidget clock;
    ClockFaceLabel* lblChronel = new ClockFaceLabel(&clock);
    ClockFaceLabel* lblShadow = new ClockFaceLabel(&clock);

    World()
    {
        context.settings = DefaultSettings();
        for (ClockFaceLabel* label : {lblChronel, lblShadow}) {
            label->setText(QStringLiteral("13:05"));
            // 14.25 points is deliberately not a whole number: the dialog shows 14, and a
            // cancelled dialog must leave the 14.25 as it was.
            label->setFont(DesignFont(QStringLiteral("Arial"), 14.25));
        }
        SetTextColor(*lblChronel, Cyan);
        SetTextColor(*lblShadow, Teal);
    }

    // Builds the dialog from the state World has now, so settings, platform fonts and label fonts
    // must be changed before this call. It returns once the window is exposed, since clicks and
    // grabs need a window on screen. The caller owns the dialog and declares it after World, so it
    // is destroyed before the objects it was given.
    std::unique_ptr<frmConfig> Open()
    {
        auto dialog = std::make_unique<frmConfig>(context, *lblChronel, *lblShadow);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qFatal("the settings dialog was not shown");
        return dialog;
    }
};

} // namespace

// Qt Test runs the slots in declared order and calls a slot once for each row its _data partner
// adds. Each test builds a World of its own, also for every row, so only the application-wide look
// set up in initTestCase is shared between them.
class tst_frmConfig : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultOpening();
    void captionsHaveJapaneseGlyphs();
    void offsetBars_data();
    void offsetBars();
    void sizeBarUpArrowEnlarges();
    void previewClicksChooseTheTarget();
    void whitePreview_data();
    void whitePreview();
    void doubleClick_data();
    void doubleClick();
    void onlyCustomCellsOutliveTheDialog();
    void shadowOffWithShadowSelected();
    void formatBits();
    void okWritesEverythingAndRestylesTheClock();
    void closing_data();
    void closing();
    void faceNotInstalled();
    void aliasFaceShowsTheFaceThatDrawsIt();
    void fontListOpensUnderItsBoxAFewEntriesHigh();
    void hiddenShadowTakesTheTextFace();
    void previewStacksBarsOverTextOverShadow();
    void offsetBarsStayDrawnOverThePreview_data();
    void offsetBarsStayDrawnOverThePreview();
    void storedFaceAndStyleReachThePreview();
    void handEditedValuesAreClamped_data();
    void handEditedValuesAreClamped();
};

void tst_frmConfig::initTestCase()
{
    // The look is put on the application object before the first dialog is built, because fonts,
    // style and captions of all later dialogs are checked with it in place.
    InstallInterfaceLook(*qobject_cast<QApplication*>(QCoreApplication::instance()));
}

void tst_frmConfig::defaultOpening()
{
    World world;
    // Drops anything the platform recorded while World was set up, so the comparison at the end
    // covers the calls made by opening the dialog and no others.
    world.platform.calls.clear();
    const auto dialog = world.Open();

    QCOMPARE(dialog->windowTitle(), QStringLiteral("機能設定"));
    QCOMPARE(dialog->size(), QSize(300, 321));
    QCOMPARE(dialog->cmbFont->currentText(), QStringLiteral("Arial"));
    QCOMPARE(dialog->lblSize->text(), QStringLiteral("14"));
    QCOMPARE(dialog->scrSizeValue(), 14);
    for (QLabel* label : {dialog->lblFont, dialog->lblShadow}) {
        QCOMPARE(label->font().family(), QStringLiteral("Arial"));
        QCOMPARE(label->font().pointSize(), 14);
        QVERIFY(!label->font().bold());
        QVERIFY(!label->font().italic());
        QCOMPARE(label->text(), QStringLiteral("13:05:09"));
    }
    QCOMPARE(TextColor(*dialog->lblFont), Cyan);
    QCOMPARE(TextColor(*dialog->lblShadow), Teal);
    QCOMPARE(BackColor(*dialog->picBack), White);
    // The bar holds twips and the preview pixels: 30 twips at 15 per pixel give the offset of 2
    // checked below.
    QCOMPARE(dialog->scrX->value(), 30);
    QCOMPARE(dialog->scrY->value(), 30);
    QCOMPARE(ShadowOffset(*dialog), QPoint(2, 2));
    QVERIFY(dialog->lblShadow->isVisible());
    QVERIFY(dialog->optFont->isChecked());
    QVERIFY(dialog->optFont->isEnabled() && dialog->optShadow->isEnabled());

    // Each box is compared with its membership in this list, so a box that is ticked wrongly fails
    // just as one that is wrongly clear.
    const QList<QCheckBox*> checked{dialog->chk3D, dialog->chkFormat[2], dialog->chkExit, dialog->chkSignal};
    for (QCheckBox* box : {dialog->chkFormat[0], dialog->chkFormat[1], dialog->chkFormat[2], dialog->chkSignal,
                           dialog->chkMessage, dialog->chk3D, dialog->chkBold, dialog->chkItalic,
                           dialog->chkExit})
        QVERIFY2(box->isChecked() == checked.contains(box), qPrintable(box->text()));

    const quint32 design[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000, 0x800000, 0x00FF00, 0x008000, 0x808000,
                              0xFFFF00, 0xFF0000, 0x00FFFF, 0x000080, 0x0000FF, 0xFF00FF, 0x008080};
    // Cells 0 to 14 have fixed presets and the rest take the stored custom colours, here 10 each.
    // The test on i also keeps the index within the 15 entries of the array.
    for (int i = 0; i < frmConfig::PaletteCells; ++i)
        QCOMPARE(BackColor(*dialog->picColor[i]), i < 15 ? design[i] : 0x0000000Au);

    QCOMPARE(world.platform.calls, QStringList{QStringLiteral("SetMousePointer 1")});
    QCOMPARE(world.context.appState.MenuResult, MenuOutcome::Nothing);
}

// The design faces themselves, through their substitutes, must hold every
// character of the captions: no empty boxes, no glyphs borrowed from whatever
// font happens to be installed.
void tst_frmConfig::captionsHaveJapaneseGlyphs()
{
    World world;
    const auto dialog = world.Open();
    const QList<std::pair<QString, QFont>> captions{
        {dialog->windowTitle(), dialog->font()},
        {dialog->chk3D->text(), dialog->chk3D->font()},
        {dialog->cmdCancel->text(), dialog->cmdCancel->font()},
        {dialog->chkMessage->text(), dialog->chkMessage->font()},
        {dialog->optShadow->text(), dialog->optShadow->font()},
        {dialog->Label1->text(), dialog->Label1->font()},
    };
    for (const auto& [caption, font] : captions) {
        // A raw font is one physical face without Qt's fallback to other fonts, so a missing
        // character shows up here though a label might still draw it.
        const QRawFont face = QRawFont::fromFont(font);
        // UCS-4 gives whole characters; in UTF-16 a character outside the basic plane would be
        // tested as two halves.
        for (const char32_t character : caption.toUcs4())
            QVERIFY2(face.supportsCharacter(character), qPrintable(caption + QStringLiteral(" in ") + face.familyName()));
    }
}

void tst_frmConfig::offsetBars_data()
{
    // The expected numbers are whole pixels in twips: the range is 12 pixels, an arrow step 1 and
    // a track step 3. At 15 twips that is 180, 15 and 45. The twips are rounded before they are
    // multiplied, so 14.5 becomes 14 and the range 168, not 174.
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("track");

    QTest::newRow("96 dpi") << 15.0 << 180 << 15 << 45;
    QTest::newRow("120 dpi") << 12.0 << 144 << 12 << 36;
    QTest::newRow("a half rounds to even") << 14.5 << 168 << 14 << 42;
}

void tst_frmConfig::offsetBars()
{
    QFETCH(double, twipsPerPixel);
    QFETCH(int, maximum);
    QFETCH(int, arrow);
    QFETCH(int, track);

    World world;
    world.platform.twipsPerPixelX = world.platform.twipsPerPixelY = twipsPerPixel;
    // Both offsets start at the minimum, so the value after each click is simply the sum of the
    // steps taken.
    world.context.settings.ShadowX = world.context.settings.ShadowY = 0;
    const auto dialog = world.Open();
    for (QScrollBar* bar : {dialog->scrX, dialog->scrY}) {
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->singleStep(), arrow);
        QCOMPARE(bar->pageStep(), track);
    }

    // At 15 twips the arrow brings the horizontal bar to 15 and the track to 60, while the track
    // alone brings the vertical one to 45. The shadow then stands 4 pixels right and 3 down.
    ClickAt(*dialog->scrX, PartOf(*dialog->scrX, QStyle::SC_ScrollBarAddLine));
    QCOMPARE(dialog->scrX->value(), arrow);
    ClickAt(*dialog->scrX, PartOf(*dialog->scrX, QStyle::SC_ScrollBarAddPage));
    QCOMPARE(dialog->scrX->value(), arrow + track);
    ClickAt(*dialog->scrY, PartOf(*dialog->scrY, QStyle::SC_ScrollBarAddPage));
    QCOMPARE(dialog->scrY->value(), track);
    const Twips twips(twipsPerPixel, twipsPerPixel);
    QCOMPARE(ShadowOffset(*dialog), QPoint(twips.X(arrow + track), twips.Y(track)));

    // Nothing follows the thumb while it is dragged; the move counts once released.
    QWindow* window = dialog->windowHandle();
    // The thumb has moved with the clicks above, so its centre is worked out afresh from the bar's
    // present position.
    const QPoint thumb = InWindow(*dialog->scrX, PartOf(*dialog->scrX, QStyle::SC_ScrollBarSlider));
    QTest::mousePress(window, Qt::LeftButton, {}, thumb);
    QTest::mouseMove(window, thumb + QPoint(30, 0));
    // While the button is down only sliderPosition runs ahead; value() and the shadow stay at the
    // old offset. This check also proves that the drag took hold, without which the two after it
    // would pass for nothing.
    QVERIFY(dialog->scrX->sliderPosition() > arrow + track);
    QCOMPARE(dialog->scrX->value(), arrow + track);
    QCOMPARE(ShadowOffset(*dialog).x(), twips.X(arrow + track));
    QTest::mouseRelease(window, Qt::LeftButton, {}, thumb + QPoint(30, 0));
    QCOMPARE(dialog->scrX->value(), dialog->scrX->sliderPosition());
    QCOMPARE(ShadowOffset(*dialog).x(), twips.X(dialog->scrX->value()));
}

void tst_frmConfig::sizeBarUpArrowEnlarges()
{
    World world;
    const auto dialog = world.Open();
    QScrollBar& bar = *dialog->scrSize;
    // Points just inside the top and bottom ends of the bar, where its arrows lie.
    const QPoint upper(bar.width() / 2, 2);
    const QPoint lower(bar.width() / 2, bar.height() - 3);

    // The top arrow of a vertical bar steps towards the minimum in Qt, yet here it has to enlarge
    // the text. The test therefore goes by the size shown and by scrSizeValue(), not by the bar's
    // own value. One click up gives 15, then two down give 13.
    ClickAt(bar, upper);
    QCOMPARE(dialog->lblSize->text(), QStringLiteral("15"));
    QCOMPARE(dialog->lblFont->font().pointSize(), 15);
    QCOMPARE(dialog->lblShadow->font().pointSize(), 15);
    ClickAt(bar, lower);
    ClickAt(bar, lower);
    QCOMPARE(dialog->lblSize->text(), QStringLiteral("13"));

    // The size runs from 8 to 99, and an arrow pressed at either end leaves it there.
    dialog->SetScrSizeValue(99);
    ClickAt(bar, upper);
    QCOMPARE(dialog->scrSizeValue(), 99);
    dialog->SetScrSizeValue(8);
    ClickAt(bar, lower);
    QCOMPARE(dialog->lblSize->text(), QStringLiteral("8"));
}

// The text stands in front of its shadow: a click on it selects "文字", a
// click on the shadow beside it "影".
void tst_frmConfig::previewClicksChooseTheTarget()
{
    World world;
    const auto dialog = world.Open();
    // The point is in the shadow label's coordinates. The check after it makes sure the text label
    // does not cover it, as otherwise the click would land on the text and the test would prove
    // nothing about the shadow.
    const QPoint besideTheText(60, 70);
    QVERIFY(!dialog->lblFont->geometry().contains(dialog->lblShadow->mapToParent(besideTheText)));

    ClickAt(*dialog->lblShadow, besideTheText);
    QVERIFY(dialog->optShadow->isChecked());
    Click(*dialog->lblFont);
    QVERIFY(dialog->optFont->isChecked());
}

void tst_frmConfig::whitePreview_data()
{
    // Each step picks a target ("text" or "shadow") and clicks a cell.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<quint32>("background");

    // The preview turns light grey as long as either label is exactly white, and goes back to
    // white when neither is. In the row with three steps the shadow ends black but the text is
    // still white, so the grey has to stay.
    QTest::newRow("white text") << QStringList{QStringLiteral("text 0")} << LightGrey;
    QTest::newRow("white shadow") << QStringList{QStringLiteral("shadow 0")} << LightGrey;
    QTest::newRow("text white, then black") << QStringList{QStringLiteral("text 0"), QStringLiteral("text 3")}
                                            << White;
    QTest::newRow("shadow white, then black")
        << QStringList{QStringLiteral("shadow 0"), QStringLiteral("shadow 3")} << White;
    QTest::newRow("the other label is still white")
        << QStringList{QStringLiteral("text 0"), QStringLiteral("shadow 0"), QStringLiteral("shadow 3")} << LightGrey;
    QTest::newRow("light grey is not white") << QStringList{QStringLiteral("text 1")} << White;
}

void tst_frmConfig::whitePreview()
{
    QFETCH(QStringList, steps);
    QFETCH(quint32, background);

    World world;
    const auto dialog = world.Open();
    for (const QString& step : steps) {
        // A step such as "shadow 3" splits into the option to click and the index of the palette
        // cell. The option comes first because a cell colours whichever label is selected at that
        // moment.
        const QStringList parts = step.split(u' ');
        Click(parts[0] == QStringLiteral("shadow") ? *dialog->optShadow : *dialog->optFont);
        Click(*dialog->picColor[parts[1].toInt()]);
    }
    QCOMPARE(BackColor(*dialog->picBack), background);
}

void tst_frmConfig::doubleClick_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<std::optional<quint32>>("answer");
    QTest::addColumn<quint32>("cellAfter");
    QTest::addColumn<quint32>("background");

    // The answer is what the fake colour dialog returns, and an empty one means it was cancelled.
    // Colours are wrapped in the optional type explicitly, since a value must have exactly the
    // type of its column.
    const std::optional<quint32> cancelled;
    QTest::newRow("cell 0 opens no dialog") << 0 << std::optional<quint32>(Red) << White << LightGrey;
    QTest::newRow("cell 7 opens no dialog") << 7 << std::optional<quint32>(Red) << Teal << White;
    QTest::newRow("cell 8 redefined") << 8 << std::optional<quint32>(Red) << Red << White;
    QTest::newRow("cell 14 redefined") << 14 << std::optional<quint32>(Red) << Red << White;
    QTest::newRow("cell 19 redefined") << 19 << std::optional<quint32>(Red) << Red << White;
    // The colour dialog is opened with 128, which is 0x000080. Cancelling still gives the cell
    // that value, so cell 12 ends dark red and not in its former red.
    QTest::newRow("cancelled takes the preset") << 12 << cancelled << DarkRed << White;
    // The click before judged the background for blue; white is not judged.
    QTest::newRow("white through the dialog") << 9 << std::optional<quint32>(White) << White << White;
}

void tst_frmConfig::doubleClick()
{
    QFETCH(int, cell);
    QFETCH(std::optional<quint32>, answer);
    QFETCH(quint32, cellAfter);
    QFETCH(quint32, background);

    World world;
    world.platform.colorDialogAnswer = answer;
    const auto dialog = world.Open();
    // Opening the dialog records a call of its own, which would spoil the comparison below.
    world.platform.calls.clear();
    DoubleClick(*dialog->picColor[cell]);

    // Cells 0 to 7 are fixed and only choose a colour; from cell 8 on a double click opens the
    // colour dialog.
    const bool opens = cell > 7;
    QCOMPARE(world.platform.calls, opens ? QStringList{QStringLiteral("ShowColor 128")} : QStringList{});
    QCOMPARE(BackColor(*dialog->picColor[cell]), cellAfter);
    // The text is the selected target when the dialog opens, so it takes the cell's final colour
    // while the shadow keeps its own.
    QCOMPARE(TextColor(*dialog->lblFont), cellAfter);
    QCOMPARE(TextColor(*dialog->lblShadow), Teal);
    QCOMPARE(BackColor(*dialog->picBack), background);
}

void tst_frmConfig::onlyCustomCellsOutliveTheDialog()
{
    World world;
    world.platform.colorDialogAnswer = 0x123456;
    {
        // The inner block destroys the first dialog, so the second one can only know what was
        // stored in the settings.
        const auto dialog = world.Open();
        DoubleClick(*dialog->picColor[9]);
        DoubleClick(*dialog->picColor[17]);
        Click(*dialog->cmdOK);
    }
    // Custom cells begin at index 15, so cell 17 is entry 2. Cell 9 was redefined as well, but as
    // a preset it has no entry and is blue again in the next dialog.
    QCOMPARE(world.context.settings.CustomColor[2], 0x123456);

    const auto again = world.Open();
    QCOMPARE(BackColor(*again->picColor[9]), Blue);
    QCOMPARE(BackColor(*again->picColor[17]), 0x123456u);
    QCOMPARE(BackColor(*again->picColor[16]), 0x0000000Au);
}

void tst_frmConfig::shadowOffWithShadowSelected()
{
    World world;
    const auto dialog = world.Open();
    // Turning the shadow off disables both options but does not change which is selected, so the
    // next palette click still colours the hidden shadow.
    Click(*dialog->optShadow);
    Click(*dialog->chk3D);
    QVERIFY(dialog->lblShadow->isHidden());
    QVERIFY(!dialog->optFont->isEnabled() && !dialog->optShadow->isEnabled());
    QVERIFY(dialog->optShadow->isChecked());

    Click(*dialog->picColor[12]);
    QCOMPARE(TextColor(*dialog->lblShadow), Red);
    QCOMPARE(TextColor(*dialog->lblFont), Cyan);

    // The preview text takes the click and selects its option though disabled.
    Click(*dialog->lblFont);
    QVERIFY(dialog->optFont->isChecked());
    Click(*dialog->picColor[3]);
    QCOMPARE(TextColor(*dialog->lblFont), Black);

    Click(*dialog->cmdOK);
    QCOMPARE(world.context.settings.Show3D, 0);
    // The shadow's new colour is stored although it is switched off, but the clock's shadow label
    // is only hidden and keeps its old teal.
    QCOMPARE(world.context.settings.ShadowColor, double(Red));
    QVERIFY(world.lblShadow->isHidden());
    QCOMPARE(TextColor(*world.lblShadow), Teal);
    QCOMPARE(TextColor(*world.lblChronel), Black);
}

void tst_frmConfig::formatBits()
{
    World world;
    // 5 is 1 + 4, so boxes 0 and 2 start ticked. Ticking box 1 and clearing box 2 leaves 1 + 2 =
    // 3.
    world.context.settings.FormatCode = 5;
    const auto dialog = world.Open();
    QVERIFY(dialog->chkFormat[0]->isChecked());
    QVERIFY(!dialog->chkFormat[1]->isChecked());
    QVERIFY(dialog->chkFormat[2]->isChecked());

    Click(*dialog->chkFormat[1]);
    Click(*dialog->chkFormat[2]);
    Click(*dialog->cmdOK);
    QCOMPARE(world.context.settings.FormatCode, 3);
}

void tst_frmConfig::okWritesEverythingAndRestylesTheClock()
{
    World world;
    // The alarms are not edited in this dialog. One gets a value of its own so that the comparison
    // with the copy taken here would notice if OK reset them.
    world.context.settings.AlarmTime[2] = QStringLiteral("07:30:00");
    const Settings before = world.context.settings;
    const auto dialog = world.Open();

    dialog->cmbFont->setCurrentIndex(dialog->cmbFont->findText(GothicFace));
    dialog->SetScrSizeValue(20);
    Click(*dialog->chkBold);
    Click(*dialog->chkItalic);
    Click(*dialog->picColor[12]);
    Click(*dialog->optShadow);
    Click(*dialog->picColor[4]);
    // 45 twips are 3 pixels, while 7 are less than half a pixel and show as 0. OK must still store
    // the 7, not the rounded offset.
    dialog->scrX->setValue(45);
    dialog->scrY->setValue(7);
    QCOMPARE(ShadowOffset(*dialog), QPoint(3, 0));
    Click(*dialog->chkExit);
    Click(*dialog->chkMessage);
    Click(*dialog->cmdOK);

    const Settings& s = world.context.settings;
    // The dialog object outlives its window, since the test holds the pointer, so its result can
    // still be read after it has closed.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    QCOMPARE(s.FontName, GothicFace);
    QCOMPARE(s.FontSize, 20);
    QCOMPARE(s.Show3D, 1);
    QCOMPARE(s.FontColor, double(Red));
    QCOMPARE(s.ShadowColor, double(0x800000));
    QCOMPARE(s.ShadowX, 45);
    QCOMPARE(s.ShadowY, 7);
    QCOMPARE(s.Bold, 1);
    QCOMPARE(s.Italic, 1);
    QCOMPARE(s.FormatCode, 4);
    QCOMPARE(s.ExitEnabled, 0);
    QCOMPARE(s.Signal, 1);
    QCOMPARE(s.SignalMessage, 1);
    QCOMPARE(s.AlarmTime, before.AlarmTime);
    QCOMPARE(s.AlarmSet, before.AlarmSet);
    QCOMPARE(world.context.appState.MenuResult, MenuOutcome::SettingsChanged);

    for (ClockFaceLabel* label : {world.lblChronel, world.lblShadow}) {
        QCOMPARE(label->font().family(), GothicFace);
        QCOMPARE(label->font().pointSize(), 20);
        QVERIFY(label->font().bold() && label->font().italic());
        QVERIFY(!label->isHidden());
    }
    QCOMPARE(TextColor(*world.lblChronel), Red);
    QCOMPARE(TextColor(*world.lblShadow), 0x800000u);
    // Placing the clock's labels is left to the clock's own layout.
    QCOMPARE(world.lblShadow->pos(), QPoint(0, 0));
}

void tst_frmConfig::closing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("writes");

    QTest::newRow("OK") << QStringLiteral("OK") << true;
    QTest::newRow("Enter presses OK") << QStringLiteral("Enter") << true;
    // Pressed, dragged off and released: no click, but the focus stays.
    QTest::newRow("Enter after a press on ｷｬﾝｾﾙ presses OK") << QStringLiteral("Enter after Cancel") << true;
    QTest::newRow("Cancel") << QStringLiteral("Cancel") << false;
    QTest::newRow("Esc cancels") << QStringLiteral("Esc") << false;
    QTest::newRow("the title bar cancels") << QStringLiteral("close") << false;
}

void tst_frmConfig::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, writes);

    World world;
    const auto dialog = world.Open();
    // Every row makes the same changes and differs only in how the dialog is closed. The double
    // click comes last, so the text ends as 0x445566 and not in the red chosen first.
    Click(*dialog->picColor[12]);
    Click(*dialog->chkBold);
    Click(*dialog->chkFormat[0]);
    dialog->SetScrSizeValue(30);
    dialog->scrX->setValue(0);
    dialog->cmbFont->setCurrentIndex(dialog->cmbFont->findText(GothicFace));
    world.platform.colorDialogAnswer = 0x445566;
    DoubleClick(*dialog->picColor[15]);

    if (how == QStringLiteral("OK"))
        Click(*dialog->cmdOK);
    else if (how == QStringLiteral("Cancel"))
        Click(*dialog->cmdCancel);
    else if (how == QStringLiteral("Enter"))
        QTest::keyClick(dialog.get(), Qt::Key_Return);
    else if (how == QStringLiteral("Enter after Cancel")) {
        // A focused push button in a Qt dialog normally takes Enter for itself. The key goes to
        // the cancel button while it has the focus, and must press OK all the same.
        QTest::mousePress(dialog->cmdCancel, Qt::LeftButton);
        QTest::mouseMove(dialog->cmdCancel, QPoint(-20, -20));
        QTest::mouseRelease(dialog->cmdCancel, Qt::LeftButton, {}, QPoint(-20, -20));
        QVERIFY(dialog->isVisible() && dialog->cmdCancel->hasFocus());
        QTest::keyClick(dialog->cmdCancel, Qt::Key_Return);
    }
    else if (how == QStringLiteral("Esc"))
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    else
        dialog->close();
    QVERIFY(dialog->isHidden());

    const Settings& s = world.context.settings;
    // A fresh set of defaults is what a cancelled dialog must leave behind; the settings in World
    // are not copied beforehand.
    const Settings defaults = DefaultSettings();
    QCOMPARE(world.context.appState.MenuResult, writes ? MenuOutcome::SettingsChanged : MenuOutcome::Nothing);
    QCOMPARE(s.FontName, writes ? GothicFace : defaults.FontName);
    QCOMPARE(s.FontSize, writes ? 30 : defaults.FontSize);
    QCOMPARE(s.FontColor, writes ? double(0x445566) : defaults.FontColor);
    QCOMPARE(s.ShadowX, writes ? 0 : defaults.ShadowX);
    QCOMPARE(s.Bold, writes ? 1 : 0);
    // Ticking box 0 adds 1 to the stored 4. Cell 15 is the first custom cell and so goes to entry
    // 0.
    QCOMPARE(s.FormatCode, writes ? 5 : 4);
    QCOMPARE(s.CustomColor[0], writes ? double(0x445566) : 10.0);
    QCOMPARE(world.lblChronel->font().family(), writes ? GothicFace : QStringLiteral("Arial"));
    QCOMPARE(world.lblChronel->font().pointSizeF(), writes ? 30.0 : 14.25);
    QCOMPARE(TextColor(*world.lblChronel), writes ? 0x445566u : Cyan);
}

void tst_frmConfig::faceNotInstalled()
{
    World world;
    // The missing face is given to both the clock's label and the settings, so that the two agree
    // as they would in a running clock.
    QFont font = world.lblChronel->font();
    font.setFamily(QStringLiteral("Gone Sans"));
    world.lblChronel->setFont(font);
    world.context.settings.FontName = QStringLiteral("Gone Sans");
    const auto dialog = world.Open();
    // No entry matches, so none is selected and the name is not added to the list. OK must then
    // keep the old name and not write an empty one, while other changes such as italic still reach
    // the clock.
    QCOMPARE(dialog->cmbFont->currentIndex(), -1);
    QCOMPARE(dialog->cmbFont->count(), 2);
    QCOMPARE(dialog->lblFont->font().family(), QStringLiteral("Gone Sans"));

    Click(*dialog->chkItalic);
    Click(*dialog->cmdOK);
    QCOMPARE(world.context.settings.FontName, QStringLiteral("Gone Sans"));
    QCOMPARE(world.lblChronel->font().family(), QStringLiteral("Gone Sans"));
    QVERIFY(world.lblChronel->font().italic());
}

// Debian has "Arial" only as fontconfig's alias of Liberation Sans: no entry
// names it, the list shows which face draws it, and OK keeps "Arial".
void tst_frmConfig::aliasFaceShowsTheFaceThatDrawsIt()
{
    World world;
    world.platform.fonts = QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("IPAゴシック"),
                                      QStringLiteral("Liberation Sans"), QStringLiteral("Liberation Serif")};
    const auto dialog = world.Open();
    // With no entry selected a combo box displays its placeholder text, which is where the face
    // that really draws the text is named.
    QCOMPARE(dialog->cmbFont->currentIndex(), -1);
    QCOMPARE(dialog->cmbFont->placeholderText(), QStringLiteral("Arial→Liberation Sans"));
    QCOMPARE(dialog->lblFont->font().family(), QStringLiteral("Arial"));

    Click(*dialog->cmdOK);
    QCOMPARE(world.context.settings.FontName, QStringLiteral("Arial"));
    QCOMPARE(world.lblChronel->font().family(), QStringLiteral("Arial"));
}

void tst_frmConfig::fontListOpensUnderItsBoxAFewEntriesHigh()
{
    World world;
    world.platform.fonts.clear();
    for (int i = 0; i < 60; ++i)
        world.platform.fonts << QStringLiteral("Face %1").arg(i, 2, 10, QLatin1Char('0'));
    const auto dialog = world.Open();
    dialog->cmbFont->showPopup();
    QAbstractItemView* list = dialog->cmbFont->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // Takes the row at the bottom edge of the list to see how far it reaches. No row there would
    // give -1 and fail the lower bound; the upper bound makes sure that not all 60 entries are
    // opened at once.
    const int lastShown = list->indexAt(QPoint(1, list->viewport()->height() - 1)).row();
    QVERIFY2(lastShown >= 5 && lastShown < dialog->cmbFont->maxVisibleItems(), qPrintable(QString::number(lastShown)));
    // It hangs from the box and leaves the box itself in sight.
    QVERIFY(list->window()->geometry().top() >= dialog->cmbFont->mapToGlobal(dialog->cmbFont->rect().bottomLeft()).y());
    dialog->cmbFont->hidePopup();
}

// Ticking ３Ｄ表示 shows the shadow in the text's face, also when the list
// did not name the clock's face and so never chose one for both labels.
void tst_frmConfig::hiddenShadowTakesTheTextFace()
{
    World world;
    // The clock's "Arial" is not in this list, so nothing is selected on opening, and the shadow
    // is hidden at that moment too. Both are needed to reach the case described above.
    world.platform.fonts = QStringList{QStringLiteral("Liberation Sans")};
    world.context.settings.Show3D = 0;
    const auto dialog = world.Open();
    QVERIFY(dialog->lblShadow->isHidden());
    Click(*dialog->chk3D);
    QVERIFY(dialog->lblShadow->isVisible());
    QCOMPARE(dialog->lblShadow->font().family(), dialog->lblFont->font().family());
    QCOMPARE(dialog->lblShadow->font().family(), QStringLiteral("Arial"));
    QCOMPARE(dialog->lblShadow->font().pointSize(), dialog->lblFont->font().pointSize());
}

// Both offset bars lie in front of the preview area, the text in front of
// its shadow; at 48 points the text runs under the vertical bar, which hides
// it there.
void tst_frmConfig::previewStacksBarsOverTextOverShadow()
{
    World world;
    const auto dialog = world.Open();
    dialog->SetScrSizeValue(48);
    QCOMPARE(dialog->lblFont->font().pointSize(), 48);
    for (QScrollBar* bar : {dialog->scrY, dialog->scrX}) {
        // Bars and preview area are siblings in the dialog, so their rectangles can be intersected
        // directly. childAt() then names the topmost widget in the shared part.
        const QRect overPreview = bar->geometry().intersected(dialog->picBack->geometry());
        QVERIFY(!overPreview.isEmpty());
        QCOMPARE(dialog->childAt(overPreview.center()), bar);
    }
    const QImage drawn = dialog->grab().toImage();
    const QRect text(dialog->lblFont->mapTo(dialog.get(), QPoint(0, 0)), dialog->lblFont->size());
    const QRect underBar = dialog->scrY->geometry().intersected(text);
    QVERIFY(!underBar.isEmpty());
    // Counts pure text-coloured pixels left of the bar first. If the text were not drawn at all,
    // the search for such pixels under the bar would find none and pass without showing anything.
    int textPixels = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x < underBar.left(); ++x)
            textPixels += ValueFromColor(drawn.pixelColor(x, y)) == Cyan;
    QVERIFY(textPixels > 0);
    for (int y = underBar.top(); y <= underBar.bottom(); ++y)
        for (int x = underBar.left(); x <= underBar.right(); ++x)
            QVERIFY2(ValueFromColor(drawn.pixelColor(x, y)) != Cyan, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));

    // The same question inside the preview: where text and shadow overlap, the topmost child has
    // to be the text.
    const QRect overlap = dialog->lblFont->geometry().intersected(dialog->lblShadow->geometry());
    QVERIFY(!overlap.isEmpty());
    QCOMPARE(dialog->picBack->childAt(overlap.center()), dialog->lblFont);
}

// What a user does before looking at the offset bars again: the font list
// opened and closed, or a click on one of the bars, which moves the shadow.
// The dialog as drawn afterwards shows each bar whole where it lies over the
// preview.
void tst_frmConfig::offsetBarsStayDrawnOverThePreview_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("font list opened and closed") << "font list";
    QTest::newRow("click on the horizontal bar") << "scrX";
    QTest::newRow("click on the vertical bar") << "scrY";
}

void tst_frmConfig::offsetBarsStayDrawnOverThePreview()
{
    QFETCH(QString, step);
    World world;
    const auto dialog = world.Open();
    if (step == QStringLiteral("font list")) {
        dialog->cmbFont->showPopup();
        QAbstractItemView* list = dialog->cmbFont->view();
        // Opening and closing the list takes effect through the event loop, so both are waited
        // for; a grab taken too early would not show the state after closing.
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
    } else {
        QScrollBar* bar = step == QStringLiteral("scrX") ? dialog->scrX : dialog->scrY;
        const QPoint before = ShadowOffset(*dialog);
        ClickAt(*bar, PartOf(*bar, QStyle::SC_ScrollBarAddLine));
        // One arrow step takes the offset from 30 to 45 twips, from 2 to 3 pixels. Without this
        // check a click that missed the bar would leave nothing to test.
        QVERIFY(ShadowOffset(*dialog) != before);
    }
    // Both pictures are brought to the same format without alpha, so that they are compared by
    // colour alone.
    const QImage drawn = dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QScrollBar* bar : {dialog->scrY, dialog->scrX}) {
        QVERIFY(bar->isVisible());
        // Draws the bar by itself as the model; the same rectangle cut from the dialog's picture
        // must match it pixel for pixel, so anything painted over the bar shows as a difference.
        const QImage alone = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(drawn.copy(bar->geometry()), alone);
    }
}

// The list is searched with the clock's face, choosing each match in turn,
// and takes its entries sorted; the stored face, bold and italic follow.
void tst_frmConfig::storedFaceAndStyleReachThePreview()
{
    World world;
    world.platform.fonts = QStringList{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("arial"),
                                      QStringLiteral("Courier"), QStringLiteral("Arial")};
    world.context.settings.Bold = 1;
    world.context.settings.Italic = 1;
    const auto dialog = world.Open();

    QStringList entries;
    for (int i = 0; i < dialog->cmbFont->count(); ++i)
        entries << dialog->cmbFont->itemText(i);
    QCOMPARE(entries, (QStringList{QStringLiteral("arial"), QStringLiteral("Arial"), QStringLiteral("Courier"),
                                   QStringLiteral("ＭＳ ゴシック")}));
    // "arial" sorts ahead of "Arial", but the selection has to end on the second, which is spelled
    // like the clock's face.
    QCOMPARE(dialog->cmbFont->currentIndex(), 1);
    QVERIFY(dialog->chkBold->isChecked() && dialog->chkItalic->isChecked());
    for (QLabel* label : {dialog->lblFont, dialog->lblShadow})
        QVERIFY(label->font().bold() && label->font().italic());
}

void tst_frmConfig::handEditedValuesAreClamped_data()
{
    QTest::addColumn<qint16>("shadowX");
    QTest::addColumn<double>("clockPoints");
    QTest::addColumn<qint16>("storedSwitch");
    QTest::addColumn<double>("customColor");
    QTest::addColumn<int>("barValue");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<quint32>("cell");

    // 600 twips are cut to the bar's maximum of 180, which is 12 pixels; -45 becomes 0. The size
    // comes from the clock label's font and is held between 8 and 99. A switch of 2 counts as on,
    // -1 as off. 4294967301 is 2 to the 32nd plus 5 and must become 0xFFFFFF, not wrap round to 5.
    QTest::newRow("offset beyond 12 pixels") << qint16(600) << 14.25 << qint16(1) << 10.0 << 180 << 12 << 14
                                             << true << 10u;
    QTest::newRow("negative offset") << qint16(-45) << 14.25 << qint16(1) << 10.0 << 0 << 0 << 14 << true << 10u;
    QTest::newRow("font too large") << qint16(30) << 200.0 << qint16(1) << 10.0 << 30 << 2 << 99 << true << 10u;
    QTest::newRow("font too small") << qint16(30) << 4.0 << qint16(1) << 10.0 << 30 << 2 << 8 << true << 10u;
    QTest::newRow("switch 2") << qint16(30) << 14.25 << qint16(2) << 10.0 << 30 << 2 << 14 << true << 10u;
    QTest::newRow("switch -1") << qint16(30) << 14.25 << qint16(-1) << 10.0 << 30 << 2 << 14 << false << 10u;
    QTest::newRow("colour beyond 24 bits") << qint16(30) << 14.25 << qint16(1) << 4294967301.0 << 30 << 2 << 14
                                           << true << 0xFFFFFFu;
    QTest::newRow("negative colour") << qint16(30) << 14.25 << qint16(1) << -5.0 << 30 << 2 << 14 << true << 0u;
}

void tst_frmConfig::handEditedValuesAreClamped()
{
    QFETCH(qint16, shadowX);
    QFETCH(double, clockPoints);
    QFETCH(qint16, storedSwitch);
    QFETCH(double, customColor);
    QFETCH(int, barValue);
    QFETCH(int, pixels);
    QFETCH(int, size);
    QFETCH(bool, checked);
    QFETCH(quint32, cell);

    World world;
    // A reference, not a copy: the same name sets the odd values before opening and reads what OK
    // wrote at the end.
    Settings& s = world.context.settings;
    s.ShadowX = shadowX;
    s.Show3D = s.ExitEnabled = s.Signal = storedSwitch;
    s.CustomColor[0] = customColor;
    QFont font = world.lblChronel->font();
    font.setPointSizeF(clockPoints);
    world.lblChronel->setFont(font);

    const auto dialog = world.Open();
    QCOMPARE(dialog->scrX->value(), barValue);
    QCOMPARE(ShadowOffset(*dialog).x(), pixels);
    QCOMPARE(dialog->scrSizeValue(), size);
    QCOMPARE(dialog->lblSize->text(), QString::number(size));
    for (QCheckBox* box : {dialog->chk3D, dialog->chkExit, dialog->chkSignal})
        QCOMPARE(box->isChecked(), checked);
    QCOMPARE(dialog->lblShadow->isHidden(), !checked);
    QCOMPARE(BackColor(*dialog->picColor[15]), cell);

    // OK without any edit stores the values as the dialog shows them, so the out-of-range ones are
    // replaced by their limits and a switch becomes plain 0 or 1.
    Click(*dialog->cmdOK);
    QCOMPARE(s.ShadowX, barValue);
    QCOMPARE(s.FontSize, size);
    QCOMPARE(s.Show3D, checked ? 1 : 0);
    QCOMPARE(s.CustomColor[0], double(cell));
}

// Supplies main() and creates the QApplication that initTestCase fetches.
QTEST_MAIN(tst_frmConfig)
#include "tst_frmConfig.moc"
