#include "platform/IniSettingsBackend.h"

#include "model/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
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

// The file a path names, through every symbolic link on the way: a store
// kept as a link (as dotfile managers keep it) is saved into the file it
// points to, and the link stays. A link to a file not yet there names the
// file to make.
QString LinkTarget(const QString& path)
{
    // The kernel's own bound on links followed in one lookup.
    constexpr int MostLinks = 40;
    QString target = path;
    for (int links = 0; links < MostLinks && QFileInfo(target).isSymLink(); ++links)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

// Whether the user may change the file: one whose write permissions are all
// taken away was made read-only on purpose, also for root.
bool Writable(int descriptor, const struct stat& status)
{
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(descriptor);
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0
           && ::faccessat(AT_FDCWD, self.constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

// The store as it is on disk. Only a regular file is read, and the open does
// not wait: a FIFO or a device at the store's path would hold the event
// thread in open() or read() for good.
IniSettingsBackend::Contents IniSettingsBackend::Read(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    Contents contents;
    if (descriptor < 0) {
        contents.readable = errno == ENOENT;
        return contents;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        contents.readable = true;
        contents.writable = Writable(descriptor, status);
        // QSettings opens what it reads by name: the name of the descriptor
        // is the regular file just checked, whatever the path names by now.
        // It is read before the descriptor closes.
        const QSettings file(QStringLiteral("/proc/self/fd/%1").arg(descriptor), QSettings::IniFormat);
        contents.wellFormed = file.status() == QSettings::NoError;
        for (const QString& key : file.allKeys())
            contents.values.insert(key, file.value(key));
    }
    ::close(descriptor);
    return contents;
}

namespace {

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

// True when the values, read from a well-formed file, hold each text as it
// stands.
bool HoldsEveryText(bool wellFormed, const QMap<QString, QVariant>& values, const QHash<QString, QString>& texts)
{
    if (!wellFormed)
        return false;
    for (auto text = texts.cbegin(); text != texts.cend(); ++text) {
        if (values.value(text.key()) != QVariant(*text))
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
    QMap<QString, QVariant> values;
    for (const QString& key : found)
        values.insert(key, file.value(key));
    return found == keys && HoldsEveryText(file.status() == QSettings::NoError, values, texts);
}

} // namespace

IniSettingsBackend::IniSettingsBackend(const QString& filePath)
    : filePath_(filePath), loaded_(Read(LinkTarget(filePath)).values)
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
    const QVariant value = loaded_.value(path);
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
    const QString target = LinkTarget(filePath_);
    // Keys the program does not know, as the file holds them now: a key
    // added by hand while the clock runs survives its next save.
    const Contents current = Read(target);
    // What it holds may come back once it can be read again.
    if (!current.readable)
        return false;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    // No lock file of our own: only one instance runs, and the rename keeps
    // the file whole even between two writers.
    const QString savingPrefix = target + QStringLiteral(".saving");
    RemoveLeftoversOf(savingPrefix);
    // A file that already holds what is saved stays as it is: the save that
    // follows every load waits for no disk once the first start has written
    // the file, and a file edited by hand keeps its layout and comments.
    if (HoldsEveryText(current.wellFormed, current.values, saved_))
        return true;
    if (!current.writable)
        return false;

    QMap<QString, QVariant> contents;
    for (auto value = current.values.cbegin(); value != current.values.cend(); ++value) {
        // A line "=x" in a section without a name lists a key without one,
        // which QSettings can neither read nor set.
        if (!QString(value.key()).remove(QLatin1Char('/')).isEmpty())
            contents.insert(value.key(), *value);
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
    if (QFileInfo::exists(target))
        QFile::setPermissions(checked.fileName(), QFile::permissions(target));
    return std::rename(QFile::encodeName(checked.fileName()), QFile::encodeName(target)) == 0;
}
