#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The display format is three independent bits.
namespace FormatCode {
constexpr qint16 Seconds = 1;    // show seconds
constexpr qint16 AmPm = 2;       // 12-hour time with an AM/PM marker
constexpr qint16 MonthDay = 4;   // month, day and weekday in front of the time
}

constexpr int AlarmCount = 5;
constexpr int CustomColorCount = 5;

// Every persisted setting of the clock. Colours are 0x00BBGGRR values held as
// doubles because the store reads and writes them as decimal text. ShadowX and
// ShadowY are in twips here; the store keeps them in pixels.
struct Settings {
    qint16 Show3D = 0;
    qint16 FontSize = 0;
    QString FontName;
    double FontColor = 0;
    double ShadowColor = 0;
    qint16 ShadowX = 0;
    qint16 ShadowY = 0;
    qint16 Bold = 0;
    qint16 Italic = 0;
    qint16 FormatCode = 0;
    qint16 ExitEnabled = 0;
    std::array<qint16, AlarmCount> AlarmSet{};
    std::array<QString, AlarmCount> AlarmTime;
    std::array<QString, AlarmCount> AlarmMessage;
    std::array<QString, AlarmCount> AlarmWave;
    qint16 Signal = 0;
    qint16 SignalMessage = 0;
    // CustomColor(1..5) of the palette live at indexes 0..4.
    std::array<double, CustomColorCount> CustomColor{};

    friend bool operator==(const Settings&, const Settings&) = default;
};

// Outcomes of one popup-menu cycle.
namespace MenuOutcome {
constexpr qint16 Nothing = 0;
constexpr qint16 EndProgram = 1;
constexpr qint16 SettingsChanged = 2;
}

// Values that pass between the clock window, the popup menu and the dialogs.
struct AppState {
    qint16 MenuResult = 0;
    qint16 ChooserResult = 0;
    // Twips. 32 bits, not 16: a desktop of several monitors reaches past
    // 32767 twips (2184 pixels at 96 DPI).
    qint32 MenuAnchorX = 0;
    qint16 LastButton = 0;    // 1 left, 2 right, 4 middle
    qint16 LastShift = 0;     // 1 Shift, 2 Ctrl, 4 Alt, summed
    QString HelpFilePath;
};
