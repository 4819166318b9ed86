#include "platform/IniSettingsBackend.h"

#include "model/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString PathOf(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Quoted, spaces at the ends stay text, and commas and semicolons neither
// split the value into a list nor start a comment.
bool NeedsQuotes(const QString& text)
{
    return text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '))
        || text.contains(QLatin1Char(',')) || text.contains(QLatin1Char(';'));
}

// A text as an INI value that QSettings reads back unchanged: backslash,
// quote and control characters escaped, everything else as UTF-8, in quotes
// where it needs them.
QByteArray IniValue(const QString& text)
{
    const bool quoted = NeedsQuotes(text);
    QByteArray value = quoted ? "\"" : "";
    // QSettings reads "@..." as a value of another type; "@@" stands for "@".
    if (text.startsWith(QLatin1Char('@')))
        value += '@';
    QString plain;
    const auto flushPlain = [&] {
        value += plain.toUtf8();
        plain.clear();
    };
    // A \x escape takes every hex digit that follows it, so a hex digit right
    // after one is escaped too.
    bool afterHexEscape = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char* named = nullptr;
        switch (u) {
        case u'\\': named = "\\\\"; break;
        case u'"': named = "\\\""; break;
        case u'\n': named = "\\n"; break;
        case u'\r': named = "\\r"; break;
        case u'\t': named = "\\t"; break;
        default: break;
        }
        if (named) {
            flushPlain();
            value += named;
            afterHexEscape = false;
        } else if (u < 0x20 || u == 0x7F || (afterHexEscape && IsHexDigit(u))) {
            flushPlain();
            value += "\\x" + QByteArray::number(u, 16);
            afterHexEscape = true;
        } else {
            plain += c;
            afterHexEscape = false;
        }
    }
    flushPlain();
    return quoted ? value + '"' : value;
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
        return value.toStringList().join(QStringLiteral(", "));
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // Missing, or written by hand in the INI reader's own notation for other
    // types ("@Rect(...)", "@Invalid()"): no text this program wrote.
    return defaultValue;
}

void IniSettingsBackend::save(const QString& section, const QString& key, const QString& text)
{
    const QString path = PathOf(section, key);
    if (!saved_.contains(path))
        savedOrder_.append(path);
    saved_.insert(path, text);
}

QByteArray IniSettingsBackend::FileText() const
{
    QStringList sections;
    QHash<QString, QByteArray> lines;
    for (const QString& path : savedOrder_) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'));
        const QString section = path.left(slash);
        if (!lines.contains(section))
            sections.append(section);
        lines[section] += path.mid(slash + 1).toUtf8() + '=' + IniValue(saved_.value(path)) + '\n';
    }
    QByteArray text;
    for (const QString& section : sections) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + section.toUtf8() + "]\n" + lines.value(section);
    }
    return text;
}

bool IniSettingsBackend::commit()
{
    if (savedOrder_.isEmpty())
        return true;
    // What it holds may come back once it can be read again.
    if (UnreadableFileAt(filePath_))
        return false;
    if (!QDir().mkpath(QFileInfo(filePath_).absolutePath()))
        return false;
    // No lock file: only one instance runs, and the rename keeps the file
    // whole even between two writers. A lock left by a killed save would
    // instead make every save wait and fail until it counted as stale.

    // Unbuffered, so that a short write (a full disk) shows in write()'s
    // result instead of being lost when the buffer is flushed on commit.
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray text = FileText();
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
