#pragma once

#include "model/SettingsBackend.h"

#include <QHash>
#include <QSettings>
#include <QString>

// The per-user store as an INI file, UTF-8, one group per section:
// $XDG_CONFIG_HOME/Chronel32/Chronel32.conf (~/.config when unset).
//
// QSettings both reads and writes the file, so every text comes back from a
// save as QSettings reads it, and hand-edited files are understood as any Qt
// program would. A save writes the whole file beside the old one, reads it
// back (QSettings reports no error when a full disk cuts its write short) and
// only then renames it over the old file: a kill, a full disk or a read-only
// folder leaves the previous file as it was. Keys and sections that the
// program does not know stay; comments do not.
class IniSettingsBackend final : public SettingsBackend {
public:
    explicit IniSettingsBackend(const QString& filePath = DefaultFilePath());

    QString get(const QString& section, const QString& key, const QString& defaultValue) override;
    void save(const QString& section, const QString& key, const QString& text) override;
    // Writes the file with every key saved so far and every other key it
    // holds. A file that is there but cannot be read is never replaced.
    bool commit() override;

    static QString DefaultFilePath();

private:
    QString filePath_;
    QSettings file_;
    QHash<QString, QString> saved_;  // "Section/Key" -> text
};
