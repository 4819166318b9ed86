#include "platform/HelpFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file of the help folder as read, or why it was not.
struct HelpFileBytes {
    enum class Problem { None, Missing, NotAFile, TooLarge, Unreadable };
    Problem problem = Problem::None;
    QByteArray bytes;
};

using Problem = HelpFileBytes::Problem;

HelpFileText Unshowable(const QString& text, const QString& path)
{
    return {false, {}, text.arg(path)};
}

// Reads a regular file of at most `limit` bytes without ever waiting on it:
// a pipe, a device or a socket is refused before it is opened and, should it
// have been put in the file's place meanwhile, by what the opened file is.
// A pipe would block the reader in open(), and a device such as /dev/zero
// would never end.
HelpFileBytes ReadRegularFile(const QString& path, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(name.constData(), &info) != 0)
        return {errno == ENOENT || errno == ENOTDIR ? Problem::Missing : Problem::Unreadable, {}};
    if (!S_ISREG(info.st_mode))
        return {Problem::NotAFile, {}};
    if (info.st_size > limit)
        return {Problem::TooLarge, {}};
    // Without O_NONBLOCK a pipe put here since the look above would hold the
    // open until someone writes to it.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return {Problem::Unreadable, {}};
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {Problem::Unreadable, {}};
    }
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return {Problem::NotAFile, {}};
    // The file may have grown since it was looked at: read no further.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        return {Problem::TooLarge, {}};
    return {Problem::None, std::move(bytes)};
}

} // namespace

HelpFileText ReadHelpFile(const QString& path)
{
    const HelpFileBytes file = ReadRegularFile(path, HelpFileLimit);
    switch (file.problem) {
    case Problem::Missing:
        return Unshowable(QStringLiteral("ヘルプファイル %1 が見つかりません。"), path);
    case Problem::NotAFile:
        return Unshowable(QStringLiteral("%1 はヘルプファイルではありません。"), path);
    case Problem::TooLarge:
        return Unshowable(QStringLiteral("ヘルプファイル %1 は大きすぎるため表示できません。"), path);
    case Problem::Unreadable:
        return Unshowable(QStringLiteral("ヘルプファイル %1 を読み込めません。"), path);
    case Problem::None:
        break;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString html = utf8.decode(file.bytes);
    if (utf8.hasError() || file.bytes.contains('\0'))
        return Unshowable(QStringLiteral("ヘルプファイル %1 は表示できない形式です。"), path);
    return {true, html, {}};
}

bool LiesInside(const QString& path, const QString& folder)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !target.isEmpty() && !root.isEmpty() && target.startsWith(root + u'/');
}

QByteArray ReadFolderFile(const QString& path, const QString& folder)
{
    if (!LiesInside(path, folder))
        return {};
    return ReadRegularFile(QFileInfo(path).canonicalFilePath(), HelpFileLimit).bytes;
}
