#include "platform/HelpViewer.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QUrl>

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

// What stands in for a picture that is not shown. A null image would not do:
// Qt's text layout then loads the picture's name as a file by itself.
QImage NoPicture()
{
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    return nothing;
}

// Reads a regular file of at most `limit` bytes without ever waiting on it:
// a pipe, a device or a socket is refused before it is opened and, should it
// have been put in the file's place meanwhile, by what the opened file is.
// The event thread reads this way: a pipe would block it in open(), and a
// device such as /dev/zero would never end.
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

    // Every request is answered, also a refused one: to an empty answer Qt
    // replies by reading the URL itself, wherever it points.
    QVariant loadResource(int type, const QUrl& name) override
    {
        const QString path = LocalPath(name);
        const bool inside = !path.isEmpty() && LiesInside(path, folder_);
        const QByteArray bytes =
            inside ? ReadRegularFile(QFileInfo(path).canonicalFilePath(), HelpFileLimit).bytes : QByteArray();
        switch (type) {
        case QTextDocument::ImageResource: {
            const QImage picture = QImage::fromData(bytes);
            return picture.isNull() ? NoPicture() : picture;
        }
        case QTextDocument::HtmlResource:
        case QTextDocument::StyleSheetResource:
            return QString::fromUtf8(bytes);
        default:
            return bytes;
        }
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
