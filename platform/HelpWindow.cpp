#include "platform/HelpWindow.h"

#include "platform/HelpFile.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QScrollBar>
#include <QUrl>

namespace {

// What stands in for a picture that is not shown, where the document asks
// for one (a page's background): an empty answer would have it read the
// name itself.
QImage NoPicture()
{
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    return nothing;
}

} // namespace

HelpWindow::HelpWindow(const QString& helpFile)
    : folder_(QFileInfo(helpFile).absolutePath()), pictures_(folder_), drawing_(pictures_)
{
    resize(640, 560);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->documentLayout()->registerHandler(QTextFormat::ImageObject, &drawing_);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpWindow::Follow);
    Show(helpFile);
}

QVariant HelpWindow::loadResource(int type, const QUrl& name)
{
    const QString path = LocalPath(name);
    switch (type) {
    case QTextDocument::ImageResource: {
        const QImage picture = pictures_.Picture(QUrl::fromLocalFile(path));
        return picture.isNull() ? NoPicture() : picture;
    }
    case QTextDocument::HtmlResource:
    case QTextDocument::StyleSheetResource:
        return QString::fromUtf8(path.isEmpty() ? QByteArray() : ReadFolderFile(path, folder_));
    default:
        return path.isEmpty() ? QByteArray() : ReadFolderFile(path, folder_);
    }
}

void HelpWindow::Raise()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void HelpWindow::Show(const QString& path)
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
void HelpWindow::Follow(const QUrl& link)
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

QString HelpWindow::LocalPath(const QUrl& url) const
{
    const QUrl resolved = document()->baseUrl().resolved(url);
    return resolved.isLocalFile() ? QFileInfo(resolved.toLocalFile()).absoluteFilePath() : QString();
}
