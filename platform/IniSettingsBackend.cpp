#include "platform/IniSettingsBackend.h"

#include "model/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

namespace {

QString PathOf(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// The file's identity: a commit that reached the disk renamed a new file over
// it, so the identity changes with every successful commit.
std::optional<std::pair<dev_t, ino_t>> FileIdentity(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return std::pair{info.st_dev, info.st_ino};
}

} // namespace

IniSettingsBackend::IniSettingsBackend(const QString& filePath)
    : settings_(filePath, QSettings::IniFormat)
{
    // Never fall back to writing into the file in place: that is what could
    // leave it half written.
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
    const QVariant value = settings_.value(PathOf(section, key));
    // An unquoted comma in a hand-edited value makes the INI reader split it
    // into a list; the user meant one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // Missing, or written by hand in the INI reader's own notation for other
    // types ("@Rect(...)", "@Invalid()"): no text this program wrote.
    return defaultValue;
}

void IniSettingsBackend::save(const QString& section, const QString& key, const QString& text)
{
    settings_.setValue(PathOf(section, key), text);
    pending_ = true;
}

bool IniSettingsBackend::commit()
{
    if (!pending_)
        return true;
    const QString path = settings_.fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto before = FileIdentity(path);
    settings_.sync();
    // QSettings keeps only the first error it meets, and a damaged file met
    // while reading is one; so its status cannot tell whether this write
    // reached the disk. A write that did has put a new file in place.
    const auto after = FileIdentity(path);
    // What could not be written stays pending for the next commit.
    pending_ = !after || after == before;
    return !pending_;
}
