#include "platform/HelpViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>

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

// The viewer's window. It loads pages and pictures itself, so that nothing
// from outside the help file's folder and nothing larger than a help page is
// ever read, and it hands no link to another program.
class HelpWindow final : public QTextBrowser {
public:
    explicit HelpWindow(const QString& helpFile)
        : helpFile_(helpFile), folder_(QFileInfo(helpFile).absolutePath())
    {
        resize(640, 560);
        setOpenLinks(false);
        setOpenExternalLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, &HelpWindow::Follow);
        Show(helpFile);
    }

    // The file the viewer was opened for; the page shown may be another one.
    const QString& HelpFile() const { return helpFile_; }

    QVariant loadResource(int type, const QUrl& name) override
    {
        const QString path = LocalPath(name);
        if (path.isEmpty() || !LiesInside(path, folder_))
            return {};
        QFile file(path);
        if (!QFileInfo(path).isFile() || QFileInfo(path).size() > HelpFileLimit || !file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.read(HelpFileLimit);
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(bytes);
        return bytes;
    }

private:
    void Show(const QString& path)
    {
        file_ = path;
        const HelpFileText page = ReadHelpFile(path);
        document()->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        if (page.readable) {
            setHtml(page.html);
            // The page's own title names it.
            setWindowTitle(documentTitle().isEmpty() ? QStringLiteral("Chronel ヘルプ") : documentTitle());
        } else {
            setPlainText(page.problem);
            setWindowTitle(QStringLiteral("Chronel ヘルプ (表示できません)"));
        }
    }

    // A link within the page scrolls to its anchor; a link to another page in
    // the help file's folder opens it; any other link is not followed.
    void Follow(const QUrl& link)
    {
        const QUrl target = document()->baseUrl().resolved(link);
        const QString path = LocalPath(target);
        if (path.isEmpty())
            return;
        if (path != QFileInfo(file_).absoluteFilePath()) {
            if (!LiesInside(path, folder_))
                return;
            Show(path);
        }
        if (target.hasFragment())
            scrollToAnchor(target.fragment());
        else
            verticalScrollBar()->setValue(0);
    }

    QString LocalPath(const QUrl& url) const
    {
        const QUrl resolved = document()->baseUrl().resolved(url);
        return resolved.isLocalFile() ? QFileInfo(resolved.toLocalFile()).absoluteFilePath() : QString();
    }

    const QString helpFile_;
    const QString folder_;
    QString file_;
};

HelpViewer::HelpViewer() = default;
HelpViewer::~HelpViewer() = default;

void HelpViewer::Open(QWidget* owner, const QString& helpFile)
{
    if (!window_ || window_->HelpFile() != helpFile) {
        window_ = std::make_unique<HelpWindow>(helpFile);
        if (owner)
            QObject::connect(owner, &QObject::destroyed, window_.get(), [this] { Close(); });
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpViewer::Close()
{
    window_.reset();
}
