/*
 * Moves settings between the store's texts and their typed places by walking the key table. Load
 * turns one key's text into a field of Settings or a move of the window, and Text does the
 * reverse; both choose their handler by the kind of key. Reading replaces unusable values with
 * defaults, so the write-back in LoadSettings also corrects the store.
 */
#include "model/SettingsStore.h"

#include "model/Rounding.h"
#include "model/SettingsBackend.h"
#include "model/SettingsKeys.h"
#include "model/TextForms.h"

#include <cmath>
#include <limits>
#include <optional>
#include <variant>

namespace {

// One handler per kind of key for std::visit.
template <typename... Handlers>
struct ForEachKind : Handlers... {
    using Handlers::operator()...;
};
// Deduces the handler types from the braces, since lambda types cannot be written out. std::visit
// needs a handler for every kind, so a new kind in the variant fails to compile until Load and
// Text handle it.
template <typename... Handlers>
ForEachKind(Handlers...) -> ForEachKind<Handlers...>;

// Positions and pixel offsets are single-precision values in the store.
bool FitsSingle(double value)
{
    // Converting a double beyond float's range is undefined, so 1e39 must be refused before the
    // cast.
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
}

// A single-precision value as its seven digits in the store give it back. A
// hand-edited position with more digits than that is applied as the next
// start will read it, so that it stays where the first start put it.
float AsStored(float value)
{
    // For example, 1234.5678 becomes 1234.568 when kept to seven digits.
    return static_cast<float>(NumberFromText(SingleNumberText(value)).value_or(value));
}

} // namespace

// The backend is held by reference and must outlive this object. Neither ratio may be zero,
// because Text divides by them.
SettingsStore::SettingsStore(SettingsBackend& backend, double twipsPerPixelX, double twipsPerPixelY)
    : backend_(backend), twipsPerPixelX_(twipsPerPixelX), twipsPerPixelY_(twipsPerPixelY)
{
}

double SettingsStore::TwipsPerPixel(Axis axis) const
{
    return axis == Axis::X ? twipsPerPixelX_ : twipsPerPixelY_;
}

void SettingsStore::Load(const StoreKey& key, Settings& s, ClockWindowState& window)
{
    const auto stored = [&](const QString& defaultText) { return backend_.get(key.section, key.name, defaultText); };
    // The default goes in as text, so a missing key takes the same parsing path as a stored value;
    // the result is empty when the text is no number.
    const auto number = [&](double defaultValue) { return NumberFromText(stored(DecimalNumberText(defaultValue))); };
    const auto single = [&](double defaultValue) {
        const double value = number(defaultValue).value_or(defaultValue);
        return AsStored(static_cast<float>(FitsSingle(value) ? value : defaultValue));
    };

    std::visit(ForEachKind{
                   [&](const IntegerKey& k) {
                       const double fallback = k.fallback.Of(window);
                       std::optional<qint16> value;
                       if (const auto read = number(fallback))
                           value = ToInt16(*read);
                       // With a design size of 14.25, a stored 2000 is held to 1000, but 40000
                       // does not fit 16 bits and gives 14. The default itself is not held to the
                       // shown range.
                       k.field.In(s) = value ? k.shown.Hold(*value) : ToInt16Clamped(fallback);
                   },
                   [&](const NumberKey& k) {
                       const double fallback = k.fallback.Of(window);
                       k.field.In(s) = number(fallback).value_or(fallback);
                   },
                   [&](const TextKey& k) {
                       const QString fallback = k.fallback.Of(window);
                       const QString text = stored(fallback);
                       // An overlong text is replaced whole, never cut, as a shortened path or
                       // font name would mean something else.
                       k.field.In(s) = text.size() <= k.longest ? text : fallback;
                   },
                   [&](const WindowEdgeKey& k) { (window.*k.moveEdge)(single(k.fallback)); },
                   [&](const ShadowPixelsKey& k) {
                       const double twipsPerPixel = TwipsPerPixel(k.axis);
                       // At 15 twips per pixel, 3 pixels give 45 twips and -2 are held to 0, while
                       // 3000 would be 45000, too large for 16 bits, so the default applies.
                       const auto twips = ToInt16(twipsPerPixel * single(k.fallback));
                       s.*k.twips = twips ? k.shown.Hold(*twips) : ToInt16Clamped(twipsPerPixel * k.fallback);
                   },
               },
               key.value);
}

QString SettingsStore::Text(const StoreKey& key, const Settings& s, const ClockWindowState& window) const
{
    const auto single = [](double value) { return SingleNumberText(static_cast<float>(value)); };
    return std::visit(ForEachKind{
                          [&](const IntegerKey& k) { return DecimalIntegerText(k.field.In(s)); },
                          [&](const NumberKey& k) { return DecimalNumberText(k.field.In(s)); },
                          [&](const TextKey& k) { return k.field.In(s); },
                          [&](const WindowEdgeKey& k) { return single((window.*k.edge)()); },
                          [&](const ShadowPixelsKey& k) { return single(s.*k.twips / TwipsPerPixel(k.axis)); },
                      },
                      key.value);
}

bool SettingsStore::LoadSettings(Settings& s, ClockWindowState& window)
{
    // Reading must come first, or the caller's unfilled settings would overwrite the stored ones.
    // A false result concerns the write alone: the settings are filled and the window is moved.
    ReadSettings(s, window);
    // After the first start the store holds every key.
    return SaveSettings(s, window);
}

void SettingsStore::ReadSettings(Settings& s, ClockWindowState& window)
{
    for (const StoreKey& key : StoreKeys())
        Load(key, s, window);
}

bool SettingsStore::SaveSettings(const Settings& s, const ClockWindowState& window)
{
    for (const StoreKey& key : StoreKeys())
        backend_.save(key.section, key.name, Text(key, s, window));
    // One commit after the loop keeps the set whole, as save() merely records.
    return backend_.commit();
}
