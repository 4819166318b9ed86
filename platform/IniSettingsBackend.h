#pragma once

#include "model/SettingsBackend.h"

#include <QSettings>
#include <QString>

// The per-user store as an INI file, UTF-8, one group per section:
// $XDG_CONFIG_HOME/Chronel32/Chronel32.conf (~/.config when unset).
class IniSettingsBackend final : public SettingsBackend {
public:
    explicit IniSettingsBackend(const QString& filePath = DefaultFilePath());

    QString get(const QString& section, const QString& key, const QString& defaultValue) override;
    void save(const QString& section, const QString& key, const QString& text) override;
    bool commit() override;

    static QString DefaultFilePath();

private:
    QSettings settings_;
};
