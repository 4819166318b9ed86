#pragma once

#include "ui/Twips.h"

#include <QDialog>

#include <array>

class ClockFaceLabel;
struct ChronelContext;
class Platform;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The settings dialog "機能設定": font, size, colours, shadow, display format
// and switches, edited on a live preview. Only OK writes Settings and restyles
// the clock window's two labels; Cancel and the title bar discard every edit.
// The dialog keeps no values of its own: every edit lives in its controls.
class frmConfig : public QDialog {
    Q_OBJECT

public:
    static constexpr int PaletteCells = 20;

    // clockLabel and clockShadow are the clock window's lblChronel and
    // lblShadow: their face, size and colours are where the dialog starts
    // from, and OK restyles them.
    frmConfig(ChronelContext& context, ClockFaceLabel& clockLabel, ClockFaceLabel& clockShadow,
              QWidget* parent = nullptr);

    // The value of scrSize in points. Its top end is 99 and its bottom end 8,
    // so the up arrow enlarges the font; the bar underneath runs the other way.
    int scrSizeValue() const;
    void SetScrSizeValue(int points);

    // The colour dialog: Color is set before ShowColor and read after it; a
    // cancelled dialog leaves Color as it was.
    struct ColorDialogControl {
        Platform& platform;
        QWidget* owner;
        quint32 Color = 0;
        void ShowColor();
    };

    // The controls, by their design names; the dialog owns them.
    QLabel* Label4;
    QLabel* Label3;
    QRadioButton* optFont;
    QRadioButton* optShadow;
    QFrame* picBack;
    QLabel* lblFont;
    QLabel* lblShadow;
    QScrollBar* scrY;
    QScrollBar* scrX;
    std::array<QFrame*, PaletteCells> picColor;
    QLabel* Label1;
    QLabel* Label2;
    QComboBox* cmbFont;
    QLabel* lblSize;
    QScrollBar* scrSize;
    std::array<QCheckBox*, 3> chkFormat;
    QCheckBox* chkSignal;
    QCheckBox* chkMessage;
    QCheckBox* chk3D;
    QCheckBox* chkBold;
    QCheckBox* chkItalic;
    QCheckBox* chkExit;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    ColorDialogControl cmdlgColor;

protected:
    // Turns presses and releases on the preview labels and the palette cells
    // into their click and double-click handlers.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void Form_Load();

    void lblFont_Click();
    void lblShadow_Click();
    void picColor_Click(int index);
    void picColor_DblClick(int index);
    void chk3D_Click();
    void chkBold_Click();
    void chkItalic_Click();
    void cmbFont_Click();
    void scrSize_Change();
    void scrX_Change();
    void scrY_Change();
    void cmdOK_Click();
    void cmdCancel_Click();

    // picBack turns light grey while either preview label is white, else white.
    void UpdatePreviewBackground();
    // The preview label the palette colours: lblShadow while optShadow is
    // selected, else lblFont.
    QLabel& ColorTarget() const;
    // Runs the click or double-click handler of the control `watched`.
    void Click(QObject* watched);
    void DblClick(QObject* watched);

    ChronelContext& context_;
    ClockFaceLabel& clockLabel_;
    ClockFaceLabel& clockShadow_;
    Twips twips_;
    // The control a left press went down on, until its release: a release
    // there is a click. A double-click's second press never sets it.
    QObject* pressed_ = nullptr;
};
