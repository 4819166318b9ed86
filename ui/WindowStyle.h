#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

class QWidget;

// Faces the windows are designed in. They render through the substitutions
// that InstallFontSubstitutions sets up.
inline const QString GothicFace = QStringLiteral("ＭＳ ゴシック");
inline const QString PGothicFace = QStringLiteral("ＭＳ Ｐゴシック");

// Colours the windows name by value (0x00BBGGRR).
constexpr quint32 LightGrey = 0xC0C0C0;   // dialog background
constexpr quint32 White = 0xFFFFFF;

// The frame of every dialog: a fixed border with a title bar that can
// close it, and no minimise or maximise button.
constexpr Qt::WindowFlags FixedDialogFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
    | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Enter presses the window's default button whichever button has the focus
// (Qt otherwise gives Enter to a focused button); Space still presses the
// focused one. Run once the window's buttons exist.
void EnterPressesTheDefaultButton(QWidget& window);

// Maps the design faces onto installed Japanese fonts (IPA Gothic), and
// "Arial" onto Liberation Sans where fontconfig does not already.
void InstallFontSubstitutions();

// A font of the given face and size in points.
QFont DesignFont(const QString& face, double points, bool bold = false);

// The program's 32x32 icon, shown by the clock, the message and the About
// window.
QPixmap ProgramIcon();

// 0x00BBGGRR (red in the low byte) to and from QColor.
QColor ColorFromValue(quint32 bgr);
quint32 ValueFromColor(const QColor& color);

// Paints a widget's background in a 0x00BBGGRR colour.
void SetBackgroundColor(QWidget& widget, quint32 bgr);
// Sets a widget's text colour (0x00BBGGRR).
void SetTextColor(QWidget& widget, quint32 bgr);
// The text colour a widget shows, as 0x00BBGGRR.
quint32 TextColor(const QWidget& widget);
