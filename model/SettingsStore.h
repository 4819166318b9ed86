#pragma once

#include "model/Settings.h"

#include <QString>

class SettingsBackend;

// What the store needs of the clock window: the design values of its labels
// (the defaults of the font keys) and its position in twips.
class ClockWindowState {
public:
    ClockWindowState() = default;
    virtual ~ClockWindowState() = default;
    ClockWindowState(const ClockWindowState&) = delete;
    ClockWindowState& operator=(const ClockWindowState&) = delete;

    virtual double ClockFontSize() const = 0;      // points, 14.25 at design
    virtual QString ClockFontName() const = 0;
    virtual double ClockFontColor() const = 0;     // 0x00BBGGRR
    virtual double ShadowFontColor() const = 0;    // 0x00BBGGRR
    virtual double WindowTop() const = 0;          // twips
    virtual double WindowLeft() const = 0;         // twips
    virtual void SetWindowTop(double twips) = 0;
    virtual void SetWindowLeft(double twips) = 0;
};

// Keeps Settings and the clock window's position in the per-user store.
// Shadow offsets are pixels in the store and twips in Settings; the twips per
// pixel of the display convert between them.
class SettingsStore {
public:
    SettingsStore(SettingsBackend& backend, double twipsPerPixelX, double twipsPerPixelY);

    // Fills every field of settings, moves the window to its stored place and
    // writes the whole set back, so that the store holds every key afterwards.
    // A stored text that is no usable value for its key takes the key's default.
    void LoadSettings(Settings& settings, ClockWindowState& window);

    // Writes every key. Returns false when the store could not be written; the
    // previous contents then stay as they were.
    bool SaveSettings(const Settings& settings, const ClockWindowState& window);

private:
    qint16 LoadInt16(const QString& section, const QString& key, double defaultValue);
    double LoadDouble(const QString& section, const QString& key, double defaultValue);
    QString LoadText(const QString& section, const QString& key, const QString& defaultValue);

    SettingsBackend& backend_;
    double twipsPerPixelX_;
    double twipsPerPixelY_;
};

// The application name under which the store is kept.
inline const QString StoreApplicationName = QStringLiteral("Chronel32");
