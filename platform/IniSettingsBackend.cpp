#include "platform/IniSettingsBackend.h"

#include "model/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

QString PathOf(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// A text as the file can hold it. The INI reader's escapes can name a lone
// UTF-16 surrogate ("\xd800", or an octal escape beyond 16 bits), which UTF-8
// cannot hold: the writer puts "?" in its place. Through UTF-8 and back, the
// text is the one that a save and the next load give.
QString AsTheFileHoldsIt(const QString& text)
{
    return QString::fromUtf8(text.toUtf8());
}

// True when a file is in the way that cannot be read: a folder, or a file
// without read permission.
bool UnreadableFileAt(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    return !file.open(QIODevice::ReadOnly);
}

// A save that was killed leaves its temporary files behind. Only one instance
// runs, so whatever is there is left over.
void RemoveLeftoversOf(const QString& savingPrefix)
{
    const QFileInfo prefix(savingPrefix);
    QDir folder = prefix.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(prefix.fileName()))
            folder.remove(name);
    }
}

// Writes the contents into the empty file at path and returns every key that
// QSettings meant to write, or nothing when it reported an error.
std::optional<QStringList> WriteWithQSettings(const QString& path, const QMap<QString, QVariant>& contents)
{
    QSettings file(path, QSettings::IniFormat);
    for (auto entry = contents.cbegin(); entry != contents.cend(); ++entry)
        file.setValue(entry.key(), entry.value());
    file.sync();
    if (file.status() != QSettings::NoError)
        return std::nullopt;
    QStringList keys = file.allKeys();
    keys.sort();
    return keys;
}

// True when the file, as QSettings has read it, holds each text as it stands.
bool HoldsEveryText(const QSettings& file, const QHash<QString, QString>& texts)
{
    if (file.status() != QSettings::NoError)
        return false;
    for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
        if (file.value(text.key()) != QVariant(*text))
            return false;
    }
    return true;
}

// A write cut short leaves the start of the file: a file that ends a line and
// holds every key is whole, since no value spans a line. QSettings has not
// read `path` before in this process, so it reads the file.
bool ReadsBackWhole(const QString& path, const QStringList& keys, const QHash<QString, QString>& texts)
{
    {
        QFile file(path);
        char last = 0;
        if (!file.open(QIODevice::ReadOnly) || !file.seek(file.size() - 1) || !file.getChar(&last) || last != '\n')
            return false;
        if (::fsync(file.handle()) != 0)
            return false;
    }
    const QSettings file(path, QSettings::IniFormat);
    QStringList found = file.allKeys();
    found.sort();
    return found == keys && HoldsEveryText(file, texts);
}

} // namespace

IniSettingsBackend::IniSettingsBackend(const QString& filePath)
    : filePath_(filePath), file_(filePath, QSettings::IniFormat)
{
}

QString IniSettingsBackend::DefaultFilePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QLatin1Char('/') + StoreApplicationName + QLatin1Char('/') + StoreApplicationName
        + QStringLiteral(".conf");
}

QString IniSettingsBackend::get(const QString& section, const QString& key, const QString& defaultValue)
{
    const QString path = PathOf(section, key);
    if (const auto saved = saved_.constFind(path); saved != saved_.cend())
        return *saved;
    const QVariant value = file_.value(path);
    // An unquoted comma in a hand-edited value makes the INI reader split it
    // into a list; the user meant one text.
    if (value.typeId() == QMetaType::QStringList)
        return AsTheFileHoldsIt(value.toStringList().join(QStringLiteral(", ")));
    if (value.typeId() == QMetaType::QString)
        return AsTheFileHoldsIt(value.toString());
    // Missing, or written by hand in the INI reader's own notation for other
    // types ("@Rect(...)", "@Invalid()"): no text this program wrote.
    return defaultValue;
}

void IniSettingsBackend::save(const QString& section, const QString& key, const QString& text)
{
    saved_.insert(PathOf(section, key), text);
}

bool IniSettingsBackend::commit()
{
    if (saved_.isEmpty())
        return true;
    // What it holds may come back once it can be read again.
    if (UnreadableFileAt(filePath_))
        return false;
    if (!QDir().mkpath(QFileInfo(filePath_).absolutePath()))
        return false;
    // No lock file of our own: only one instance runs, and the rename keeps
    // the file whole even between two writers.
    const QString savingPrefix = filePath_ + QStringLiteral(".saving");
    RemoveLeftoversOf(savingPrefix);

    // Keys the program does not know, as the file holds them now: a key
    // added by hand while the clock runs survives its next save.
    file_.sync();
    // A file that already holds what is saved stays as it is: the save that
    // follows every load waits for no disk once the first start has written
    // the file, and a file edited by hand keeps its layout and comments.
    if (HoldsEveryText(file_, saved_))
        return true;
    QMap<QString, QVariant> contents;
    for (const QString& key : file_.allKeys()) {
        // A line "=x" in a section without a name lists a key without one,
        // which QSettings can neither read nor set.
        if (QString(key).remove(QLatin1Char('/')).isEmpty())
            continue;
        contents.insert(key, file_.value(key));
    }
    for (auto text = saved_.cbegin(); text != saved_.cend(); ++text)
        contents.insert(text.key(), *text);

    // Two names new to QSettings: it answers a name it has read before from
    // memory while the file's size and time look unchanged. It writes under
    // the first, and the file is read back under the second.
    QTemporaryFile written(savingPrefix + QStringLiteral("-XXXXXX"));
    QTemporaryFile checked(savingPrefix + QStringLiteral("-XXXXXX"));
    if (!written.open() || !checked.open())
        return false;
    written.close();
    checked.close();
    const std::optional<QStringList> keys = WriteWithQSettings(written.fileName(), contents);
    if (!keys || std::rename(QFile::encodeName(written.fileName()), QFile::encodeName(checked.fileName())) != 0)
        return false;
    if (!ReadsBackWhole(checked.fileName(), *keys, saved_))
        return false;
    // The file keeps the permissions the user gave it.
    if (QFileInfo::exists(filePath_))
        QFile::setPermissions(checked.fileName(), QFile::permissions(filePath_));
    return std::rename(QFile::encodeName(checked.fileName()), QFile::encodeName(filePath_)) == 0;
}
