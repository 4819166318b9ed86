#pragma once

#include "model/SettingsBackend.h"

#include <QSettings>
#include <QString>

// The per-user store as an INI file, UTF-8, one group per section:
// $XDG_CONFIG_HOME/Chronel32/Chronel32.conf (~/.config when unset).
// A commit replaces the file whole (a temporary file renamed over it), so a
// kill, a full disk or a read-only folder leaves the previous file as it was.
// A file that exists but cannot be read is never written over.
class IniSettingsBackend final : public SettingsBackend {
public:
    explicit IniSettingsBackend(const QString& filePath = DefaultFilePath());

    QString get(const QString& section, const QString& key, const QString& defaultValue) override;
    void save(const QString& section, const QString& key, const QString& text) override;
    bool commit() override;

    static QString DefaultFilePath();

private:
    QSettings settings_;
    bool pending_ = false;
};
