#pragma once

#include "model/ClockWindowState.h"
#include "model/Settings.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

// A default that is one of the clock window's design values (the labels' font
// and colours), read from the window when the settings are loaded.
template <typename T>
struct FromWindow {
    T (ClockWindowState::*designValue)() const;
};
template <typename T>
FromWindow(T (ClockWindowState::*)() const) -> FromWindow<T>;

// The value a key takes when it is missing or holds no usable value.
template <typename T>
class KeyDefault {
public:
    // Implicit, as the rows of the key table read best: {…, 0} or
    // {…, FromWindow{…}}.
    KeyDefault(T fixed) : fixed_(std::move(fixed)) {}
    KeyDefault(FromWindow<T> fromWindow) : designValue_(fromWindow.designValue) {}

    T Of(const ClockWindowState& window) const { return designValue_ ? (window.*designValue_)() : fixed_; }

private:
    T fixed_{};
    T (ClockWindowState::*designValue_)() const = nullptr;
};

// Where in Settings a key's value lives: a field, or one element of an array
// field.
template <typename T>
class SettingsField {
public:
    explicit SettingsField(T Settings::*field)
        : SettingsField(Through{}, [field](auto& s) -> auto& { return s.*field; })
    {
    }
    template <std::size_t N>
    SettingsField(std::array<T, N> Settings::*field, std::size_t index)
        : SettingsField(Through{}, [field, index](auto& s) -> auto& { return (s.*field)[index]; })
    {
    }

    T& In(Settings& s) const { return writable_(s); }
    const T& In(const Settings& s) const { return readable_(s); }

private:
    // One accessor that serves a const and a non-const Settings alike.
    struct Through {};
    template <typename Access>
    SettingsField(Through, Access access) : writable_(access), readable_(access)
    {
    }

    std::function<T&(Settings&)> writable_;
    std::function<const T&(const Settings&)> readable_;
};

// The values of a 16-bit field that the windows can show. A hand-edited value
// beyond them is held to the nearest on load, and saved so.
struct Shown {
    qint16 lowest = std::numeric_limits<qint16>::min();
    qint16 highest = std::numeric_limits<qint16>::max();

    qint16 Hold(qint16 value) const { return std::clamp(value, lowest, highest); }
};

// The largest clock font, in points. At 96 DPI the time alone then fills a 4K
// screen's width; the widest format is some 15000 pixels wide, within the
// 32767 that an X11 window can be, and the program stays below 150 MB.
constexpr qint16 LargestFontPoints = 1000;

// The kinds of value a key holds, each with its text form in the store.

// A 16-bit integer, written as a decimal integer. A stored number is rounded
// half to even; one that does not fit 16 bits takes the default.
struct IntegerKey {
    SettingsField<qint16> field;
    KeyDefault<double> fallback;
    Shown shown{};
};

// A colour held as a double, written as the shortest decimal number that
// reads back to it.
struct NumberKey {
    SettingsField<double> field;
    KeyDefault<double> fallback;
};

// The longest texts, in UTF-16 code units, that the windows take from the
// store. A longer text can only have been edited in by hand, and the toolkit
// would lay it out on the event thread for as long as it takes (a 10 MB font
// name kept fontconfig busy for minutes before any window showed): it is
// held to its key's default, as the other values the windows cannot show.
// No installed font family has a name near 255 characters.
constexpr qsizetype LongestFontName = 255;
// The alarm dialog writes "hh:mm:ss".
constexpr qsizetype LongestAlarmTime = 255;
// As much as a Windows text box held.
constexpr qsizetype LongestAlarmMessage = 32767;
// A path the file system can hold (PATH_MAX bytes).
constexpr qsizetype LongestFilePath = 4096;

// A text, written as it is.
struct TextKey {
    SettingsField<QString> field;
    KeyDefault<QString> fallback;
    qsizetype longest;
};

// An edge of the clock window in twips, written as a single-precision number
// and applied to the window as soon as it is read.
struct WindowEdgeKey {
    double (ClockWindowState::*edge)() const;
    void (ClockWindowState::*moveEdge)(double twips);
    double fallback;
};

// Where the clock window stands when the store names no place for it: its
// left and top edge, twips from the desktop's top-left corner.
constexpr double DefaultWindowEdge = 80;

enum class Axis { X, Y };

// A shadow offset: twips in Settings, pixels in the store, written as a
// single-precision number and converted with the display's twips per pixel
// along its axis.
struct ShadowPixelsKey {
    qint16 Settings::*twips;
    Axis axis;
    double fallback;  // pixels
    Shown shown{};    // twips
};

struct StoreKey {
    QString section;
    QString name;
    std::variant<IntegerKey, NumberKey, TextKey, WindowEdgeKey, ShadowPixelsKey> value;
};

// Every key of the store, in the order in which it is read and written.
const std::vector<StoreKey>& StoreKeys();
