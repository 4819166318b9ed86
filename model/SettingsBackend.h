#pragma once

#include <QString>

// The per-user store of the application "Chronel32": sections of keys, every
// value a text.
class SettingsBackend {
public:
    SettingsBackend() = default;
    virtual ~SettingsBackend() = default;
    SettingsBackend(const SettingsBackend&) = delete;
    SettingsBackend& operator=(const SettingsBackend&) = delete;

    // The stored text, or defaultValue when the key is missing.
    virtual QString get(const QString& section, const QString& key, const QString& defaultValue) = 0;
    // Records a value; it reaches the medium with the next commit().
    virtual void save(const QString& section, const QString& key, const QString& text) = 0;
    // Writes what save() recorded, all at once: a failure or a kill leaves the
    // previous contents whole. Returns false when nothing could be written.
    virtual bool commit() = 0;
};
