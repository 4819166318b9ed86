#include "platform/HelpFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

HelpFileText Problem(const QString& text, const QString& path)
{
    return {false, {}, text.arg(path)};
}

} // namespace

HelpFileText ReadHelpFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Problem(QStringLiteral("ヘルプファイル %1 が見つかりません。"), path);
    // Only a regular file: a pipe or a device could block the read forever.
    if (!info.isFile())
        return Problem(QStringLiteral("%1 はヘルプファイルではありません。"), path);
    if (info.size() > HelpFileLimit)
        return Problem(QStringLiteral("ヘルプファイル %1 は大きすぎるため表示できません。"), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Problem(QStringLiteral("ヘルプファイル %1 を読み込めません。"), path);
    // The size may have changed since it was looked at: read no further.
    const QByteArray bytes = file.read(HelpFileLimit + 1);
    if (bytes.size() > HelpFileLimit)
        return Problem(QStringLiteral("ヘルプファイル %1 は大きすぎるため表示できません。"), path);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString html = utf8.decode(bytes);
    if (utf8.hasError() || bytes.contains('\0'))
        return Problem(QStringLiteral("ヘルプファイル %1 は表示できない形式です。"), path);
    return {true, html, {}};
}

bool LiesInside(const QString& path, const QString& folder)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !target.isEmpty() && !root.isEmpty() && target.startsWith(root + u'/');
}
