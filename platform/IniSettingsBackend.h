#pragma once

#include "model/SettingsBackend.h"

#include <QHash>
#include <QMap>
#include <QVariant>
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
// program does not know stay; comments do not. A store that is a symbolic
// link is saved into the file it names, the same way; one the user made
// read-only is not written.
class IniSettingsBackend final : public SettingsBackend {
public:
    explicit IniSettingsBackend(const QString& filePath = DefaultFilePath());

    QString get(const QString& section, const QString& key, const QString& defaultValue) override;
    void save(const QString& section, const QString& key, const QString& text) override;
    // Writes the file with every key saved so far and every other key it
    // holds. A file that is there but cannot be read (no regular file, or
    // no permission) is never replaced, nor one made read-only.
    bool commit() override;

    static QString DefaultFilePath();

private:
    struct Contents {
        bool readable = false;   // missing (nothing to read), or a regular file that could be read
        bool writable = true;    // missing, or a file the user may change
        bool wellFormed = true;  // QSettings found no fault in it
        QMap<QString, QVariant> values;  // "Section/Key" -> value
    };
    static Contents Read(const QString& path);

    QString filePath_;
    QMap<QString, QVariant> loaded_;  // the file as the program started
    QHash<QString, QString> saved_;  // "Section/Key" -> text
};
