#pragma once

#include "model/ClockWindowState.h"
#include "model/Settings.h"

#include <QString>

class SettingsBackend;
struct StoreKey;
enum class Axis;

// Keeps Settings and the clock window's position in the per-user store, key
// by key as the key table (SettingsKeys.h) lists them. Shadow offsets are
// pixels in the store and twips in Settings; the twips per pixel of the
// display convert between them.
class SettingsStore {
public:
    SettingsStore(SettingsBackend& backend, double twipsPerPixelX, double twipsPerPixelY);

    // Fills every field of settings, moves the window to its stored place and
    // writes the whole set back, so that the store holds every key afterwards.
    // A stored text that is no usable value for its key takes the key's default.
    // Returns whether the write-back reached the store (SaveSettings).
    bool LoadSettings(Settings& settings, ClockWindowState& window);
    // What LoadSettings reads, without the write-back: for a caller that
    // writes the set back itself, once what the user waits for is done.
    void ReadSettings(Settings& settings, ClockWindowState& window);

    // Writes every key. Returns false when the store could not be written; the
    // previous contents then stay as they were.
    bool SaveSettings(const Settings& settings, const ClockWindowState& window);

private:
    void Load(const StoreKey& key, Settings& settings, ClockWindowState& window);
    QString Text(const StoreKey& key, const Settings& settings, const ClockWindowState& window) const;
    double TwipsPerPixel(Axis axis) const;

    SettingsBackend& backend_;
    double twipsPerPixelX_;
    double twipsPerPixelY_;
};

// The application name under which the store is kept.
inline const QString StoreApplicationName = QStringLiteral("Chronel32");
