#pragma once

#include "model/SettingsBackend.h"

#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>

// The per-user store as an INI file, UTF-8, one group per section:
// $XDG_CONFIG_HOME/Chronel32/Chronel32.conf (~/.config when unset).
//
// QSettings reads the file, so that hand-edited files are understood as any
// Qt program would. The file is written here, not by QSettings: on a full
// disk QSettings renames a cut-off file over the old one. A commit writes the
// whole file to a temporary file beside it, checks that the write took every
// byte (it is not read back) and only then renames it over the old file, so a
// kill, a full disk or a read-only folder leaves the previous file as it was.
class IniSettingsBackend final : public SettingsBackend {
public:
    explicit IniSettingsBackend(const QString& filePath = DefaultFilePath());

    QString get(const QString& section, const QString& key, const QString& defaultValue) override;
    void save(const QString& section, const QString& key, const QString& text) override;
    // Writes every key saved so far, sections and keys in the order of their
    // first save. A file that is there but cannot be read is never replaced.
    bool commit() override;

    static QString DefaultFilePath();

private:
    QByteArray FileText() const;

    QString filePath_;
    QSettings file_;
    QHash<QString, QString> saved_;  // "Section/Key" -> text
    QStringList savedOrder_;         // "Section/Key", first save first
};
