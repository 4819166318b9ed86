#include "model/SettingsStore.h"

#include "model/Rounding.h"
#include "model/SettingsBackend.h"
#include "model/TextForms.h"

#include <cmath>
#include <limits>

namespace {

const QString Font = QStringLiteral("Font");
const QString Alarm = QStringLiteral("Alarm");
const QString Color = QStringLiteral("Color");
const QString Start = QStringLiteral("Start");
const QString Other = QStringLiteral("Other");

QString AlarmKey(const char* word, int index)
{
    return QLatin1String(word) + QString::number(index);
}

QString ColorKey(int customIndex)
{
    return QString::number(customIndex + 1);
}

// Positions and pixel offsets are single-precision values in the store.
bool FitsSingle(double value)
{
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

} // namespace

SettingsStore::SettingsStore(SettingsBackend& backend, double twipsPerPixelX, double twipsPerPixelY)
    : backend_(backend), twipsPerPixelX_(twipsPerPixelX), twipsPerPixelY_(twipsPerPixelY)
{
}

qint16 SettingsStore::LoadInt16(const QString& section, const QString& key, double defaultValue)
{
    const auto number = NumberFromText(backend_.get(section, key, DecimalNumberText(defaultValue)));
    if (number) {
        if (const auto value = ToInt16(*number))
            return *value;
    }
    return ToInt16Clamped(defaultValue);
}

double SettingsStore::LoadDouble(const QString& section, const QString& key, double defaultValue)
{
    return NumberFromText(backend_.get(section, key, DecimalNumberText(defaultValue))).value_or(defaultValue);
}

QString SettingsStore::LoadText(const QString& section, const QString& key, const QString& defaultValue)
{
    return backend_.get(section, key, defaultValue);
}

void SettingsStore::LoadSettings(Settings& s, ClockWindowState& window)
{
    s.FontSize = LoadInt16(Font, QStringLiteral("Size"), window.ClockFontSize());
    s.FontName = LoadText(Font, QStringLiteral("Name"), window.ClockFontName());
    s.FontColor = LoadDouble(Font, QStringLiteral("Color"), window.ClockFontColor());
    s.ShadowColor = LoadDouble(Font, QStringLiteral("ShadowColor"), window.ShadowFontColor());
    s.Bold = LoadInt16(Font, QStringLiteral("Bold"), 0);
    s.Italic = LoadInt16(Font, QStringLiteral("Italic"), 0);

    for (int i = 0; i < AlarmCount; ++i) {
        const bool first = i == 0;
        s.AlarmSet[i] = LoadInt16(Alarm, AlarmKey("Set", i), first ? 1 : 0);
        s.AlarmTime[i] = LoadText(Alarm, AlarmKey("Time", i),
                                  first ? QStringLiteral("11:55:00") : QStringLiteral("12:00:00"));
        s.AlarmMessage[i] = LoadText(Alarm, AlarmKey("Message", i),
                                     first ? QStringLiteral("お昼になりま～す！！") : QString());
        s.AlarmWave[i] = LoadText(Alarm, AlarmKey("Wave", i), QString());
    }

    for (int i = 0; i < CustomColorCount; ++i)
        s.CustomColor[i] = LoadDouble(Color, ColorKey(i), 10);

    const double top = LoadDouble(Start, QStringLiteral("Top"), 80);
    window.SetWindowTop(static_cast<float>(FitsSingle(top) ? top : 80));
    const double left = LoadDouble(Start, QStringLiteral("Left"), 80);
    window.SetWindowLeft(static_cast<float>(FitsSingle(left) ? left : 80));

    const auto shadowTwips = [&](const QString& key, double twipsPerPixel) {
        const double pixels = LoadDouble(Start, key, 2);
        const auto twips = ToInt16(twipsPerPixel * static_cast<float>(FitsSingle(pixels) ? pixels : 2));
        return twips ? *twips : ToInt16Clamped(twipsPerPixel * 2);
    };
    s.ShadowX = shadowTwips(QStringLiteral("ShadowX"), twipsPerPixelX_);
    s.ShadowY = shadowTwips(QStringLiteral("ShadowY"), twipsPerPixelY_);

    s.Show3D = LoadInt16(Other, QStringLiteral("3D"), 1);
    s.FormatCode = LoadInt16(Other, QStringLiteral("Format"), 4);
    s.ExitEnabled = LoadInt16(Other, QStringLiteral("Exit"), 1);
    s.Signal = LoadInt16(Other, QStringLiteral("Signal"), 1);
    s.SignalMessage = LoadInt16(Other, QStringLiteral("SignalMessage"), 0);

    SaveSettings(s, window);
}

bool SettingsStore::SaveSettings(const Settings& s, const ClockWindowState& window)
{
    const auto integer = [](qint16 value) { return DecimalIntegerText(value); };
    const auto single = [](double value) { return SingleNumberText(static_cast<float>(value)); };

    backend_.save(Font, QStringLiteral("Size"), integer(s.FontSize));
    backend_.save(Font, QStringLiteral("Name"), s.FontName);
    backend_.save(Font, QStringLiteral("Color"), DecimalNumberText(s.FontColor));
    backend_.save(Font, QStringLiteral("ShadowColor"), DecimalNumberText(s.ShadowColor));
    backend_.save(Font, QStringLiteral("Bold"), integer(s.Bold));
    backend_.save(Font, QStringLiteral("Italic"), integer(s.Italic));

    for (int i = 0; i < AlarmCount; ++i) {
        backend_.save(Alarm, AlarmKey("Set", i), integer(s.AlarmSet[i]));
        backend_.save(Alarm, AlarmKey("Time", i), s.AlarmTime[i]);
        backend_.save(Alarm, AlarmKey("Message", i), s.AlarmMessage[i]);
        backend_.save(Alarm, AlarmKey("Wave", i), s.AlarmWave[i]);
    }

    for (int i = 0; i < CustomColorCount; ++i)
        backend_.save(Color, ColorKey(i), DecimalNumberText(s.CustomColor[i]));

    backend_.save(Start, QStringLiteral("Top"), single(window.WindowTop()));
    backend_.save(Start, QStringLiteral("Left"), single(window.WindowLeft()));
    backend_.save(Start, QStringLiteral("ShadowX"), single(s.ShadowX / twipsPerPixelX_));
    backend_.save(Start, QStringLiteral("ShadowY"), single(s.ShadowY / twipsPerPixelY_));

    backend_.save(Other, QStringLiteral("3D"), integer(s.Show3D));
    backend_.save(Other, QStringLiteral("Format"), integer(s.FormatCode));
    backend_.save(Other, QStringLiteral("Exit"), integer(s.ExitEnabled));
    backend_.save(Other, QStringLiteral("Signal"), integer(s.Signal));
    backend_.save(Other, QStringLiteral("SignalMessage"), integer(s.SignalMessage));

    return backend_.commit();
}
