#include "platform/IniSettingsBackend.h"

#include "model/SettingsStore.h"

#include <QDir>
#include <QStandardPaths>

IniSettingsBackend::IniSettingsBackend(const QString& filePath)
    : settings_(filePath, QSettings::IniFormat)
{
    // Saves are all-or-nothing: a save that cannot replace the file whole
    // (read-only folder, full disk) fails and leaves the old file intact.
    settings_.setAtomicSyncRequired(true);
}

QString IniSettingsBackend::DefaultFilePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + StoreApplicationName + QLatin1Char('/') + StoreApplicationName
        + QStringLiteral(".conf");
}

QString IniSettingsBackend::get(const QString& section, const QString& key, const QString& defaultValue)
{
    const QVariant value = settings_.value(section + QLatin1Char('/') + key);
    if (!value.isValid())
        return defaultValue;
    // A hand-edited value with an unquoted comma reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void IniSettingsBackend::save(const QString& section, const QString& key, const QString& text)
{
    settings_.setValue(section + QLatin1Char('/') + key, text);
}

bool IniSettingsBackend::commit()
{
    QDir().mkpath(QFileInfo(settings_.fileName()).absolutePath());
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}
