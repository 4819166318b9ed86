/*
 * Builds the table that drives loading and saving: a row pairs a section and key name with a way
 * into Settings or the clock window, a default and any limits. Rows hold accessors rather than
 * values, so one table serves whichever Settings and window are passed in. The store finds a value
 * by these names, so renaming a row leaves the old value unread and the key takes its default.
 */
#include "model/SettingsKeys.h"

namespace {

std::vector<StoreKey> AllKeys()
{
    const QString font = QStringLiteral("Font");
    const QString alarm = QStringLiteral("Alarm");
    const QString color = QStringLiteral("Color");
    const QString start = QStringLiteral("Start");
    const QString other = QStringLiteral("Other");

    // FromWindow keeps a pointer to the window's getter, so the design font and colours are asked
    // for at load time and not while the table is built.
    std::vector<StoreKey> keys{
        // A size of 0 or less is no font size.
        {font, QStringLiteral("Size"),
         IntegerKey{SettingsField(&Settings::FontSize), FromWindow{&ClockWindowState::ClockFontSize},
                    Shown{1, LargestFontPoints}}},
        {font, QStringLiteral("Name"),
         TextKey{SettingsField(&Settings::FontName), FromWindow{&ClockWindowState::ClockFontName}, LongestFontName}},
        {font, QStringLiteral("Color"),
         NumberKey{SettingsField(&Settings::FontColor), FromWindow{&ClockWindowState::ClockFontColor}}},
        {font, QStringLiteral("ShadowColor"),
         NumberKey{SettingsField(&Settings::ShadowColor), FromWindow{&ClockWindowState::ShadowFontColor}}},
        {font, QStringLiteral("Bold"), IntegerKey{SettingsField(&Settings::Bold), 0}},
        {font, QStringLiteral("Italic"), IntegerKey{SettingsField(&Settings::Italic), 0}},
    };

    // The four keys of one alarm stand together, named with the alarm's index.
    for (std::size_t i = 0; i < AlarmCount; ++i) {
        // Alarm 0 starts with Set at 1; alarms 1 to 4 start with 0 and an empty message.
        const bool first = i == 0;
        const auto name = [i](const char* word) { return QLatin1String(word) + QString::number(i); };
        keys.insert(keys.end(), {
            {alarm, name("Set"), IntegerKey{SettingsField(&Settings::AlarmSet, i), first ? 1 : 0}},
            {alarm, name("Time"),
             TextKey{SettingsField(&Settings::AlarmTime, i),
                     first ? QStringLiteral("11:55:00") : QStringLiteral("12:00:00"), LongestAlarmTime}},
            {alarm, name("Message"),
             TextKey{SettingsField(&Settings::AlarmMessage, i),
                     first ? QStringLiteral("お昼になりま～す！！") : QString(), LongestAlarmMessage}},
            {alarm, name("Wave"), TextKey{SettingsField(&Settings::AlarmWave, i), QString(), LongestFilePath}},
        });
    }

    // The palette's custom colours are numbered from 1.
    for (std::size_t i = 0; i < CustomColorCount; ++i)
        keys.push_back({color, QString::number(i + 1), NumberKey{SettingsField(&Settings::CustomColor, i), 10}});

    // The shadow defaults are in pixels but their limits in twips: at 15 twips per pixel the
    // default 2 becomes 30, which is then held to 0 or more. Format 4 is the MonthDay bit alone:
    // the date and a 24-hour time without seconds.
    keys.insert(keys.end(), {
        {start, QStringLiteral("Top"),
         WindowEdgeKey{&ClockWindowState::WindowTop, &ClockWindowState::SetWindowTop, DefaultWindowEdge}},
        {start, QStringLiteral("Left"),
         WindowEdgeKey{&ClockWindowState::WindowLeft, &ClockWindowState::SetWindowLeft, DefaultWindowEdge}},
        // The window is the text's size plus the offset: a negative offset
        // cuts the text off, and a large one leaves no window at all.
        {start, QStringLiteral("ShadowX"), ShadowPixelsKey{&Settings::ShadowX, Axis::X, 2, Shown{.lowest = 0}}},
        {start, QStringLiteral("ShadowY"), ShadowPixelsKey{&Settings::ShadowY, Axis::Y, 2, Shown{.lowest = 0}}},
        {other, QStringLiteral("3D"), IntegerKey{SettingsField(&Settings::Show3D), 1}},
        {other, QStringLiteral("Format"), IntegerKey{SettingsField(&Settings::FormatCode), 4}},
        {other, QStringLiteral("Exit"), IntegerKey{SettingsField(&Settings::ExitEnabled), 1}},
        {other, QStringLiteral("Signal"), IntegerKey{SettingsField(&Settings::Signal), 1}},
        {other, QStringLiteral("SignalMessage"), IntegerKey{SettingsField(&Settings::SignalMessage), 0}},
    });
    return keys;
}

} // namespace

const std::vector<StoreKey>& StoreKeys()
{
    // Built on the first call and kept, so references handed out earlier stay valid.
    static const std::vector<StoreKey> keys = AllKeys();
    return keys;
}
