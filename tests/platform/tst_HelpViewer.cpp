/*
 * Tests the help viewer from reading a file to the pixels it draws. ReadHelpFile and LiesInside
 * are called directly on files made in temporary folders. The window tests find the viewer's
 * QTextBrowser among the application's top-level widgets, then read its text, emit its link signal
 * or grab its viewport. They share dir_, where each test writes the page it needs before opening
 * it, and initTestCase caps the process's memory before the first of them runs.
 */
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A failed QVERIFY returns from this helper only: the test is marked as failed, but its caller
// runs on. The file is closed, and so flushed, on return, before the caller reads it.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A hidden window is still a top-level widget, so visibility decides whether a viewer counts as
// open.
QList<QTextBrowser*> Viewers()
{
    QList<QTextBrowser*> viewers;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<QTextBrowser*>(window); viewer && viewer->isVisible())
            viewers << viewer;
    return viewers;
}

void WritePicture(const QString& path, Qt::GlobalColor color)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(color);
    QVERIFY(picture.save(path, "PNG"));
}

// Null when no viewer is open and also when there are several, so callers check the result before
// using it.
QTextBrowser* ShownViewer()
{
    const QList<QTextBrowser*> viewers = Viewers();
    return viewers.size() == 1 ? viewers.first() : nullptr;
}

// The page as the viewer draws it, pictures and all.
QImage Drawn(QTextBrowser& viewer)
{
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    return viewer.viewport()->grab().toImage();
}

// Compares whole pixels, alpha included, so `color` must be opaque, as qRgb makes it. One exact
// match is enough.
bool Shows(const QImage& drawn, QRgb color)
{
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) == color)
                return true;
    return false;
}

// Tells whether anyone opened a pipe for reading, and lets such a reader go
// on instead of waiting for a writer for ever: a writer's open that does not
// wait succeeds only while a reader is there.
class PipeWatch {
public:
    explicit PipeWatch(const QString& path)
        : path_(QFile::encodeName(path)), thread_([this] {
              while (!stop_) {
                  // With no reader this open fails at once. With one it succeeds, and closing the
                  // writer again gives the reader an end of file.
                  const int writer = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (writer >= 0) {
                      opened_ = true;
                      ::close(writer);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    // The thread must be joined before its members go, since destroying a running std::thread ends
    // the program. The wait is about one 5 ms sleep.
    ~PipeWatch()
    {
        stop_ = true;
        thread_.join();
    }
    bool Opened() const { return opened_; }

private:
    const QByteArray path_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> opened_ = false;
    // Declared last because members are initialised in this order, and the thread uses the three
    // above as soon as it starts.
    std::thread thread_;
};

} // namespace

// Qt Test runs initTestCase first and then the slots in the order declared; a slot ending in _data
// supplies the rows for the test it is named after.
class tst_HelpViewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsOnlyAHelpPage_data();
    void readsOnlyAHelpPage();
    void tellsInsideFromOutside();
    void opensRaisesAndCloses();
    void followsLinksOnlyInsideTheFolder();
    void drawsNothingThatIsNoPictureInTheFolder_data();
    void drawsNothingThatIsNoPictureInTheFolder();
    void closesWithItsOwner();

private:
    QTemporaryDir dir_;
    QTemporaryDir outside_;
};

void tst_HelpViewer::initTestCase()
{
#ifndef __SANITIZE_ADDRESS__
    // A viewer that reads a device without end fails here at once instead of
    // taking the machine's memory first. The sanitizer needs its address
    // space whole.
    const rlimit addressSpace{4ull << 30, 4ull << 30};
    // 4ull << 30 is 4 GiB, set as both soft and hard limit. It holds for the whole process, so for
    // every later test too.
    QCOMPARE(setrlimit(RLIMIT_AS, &addressSpace), 0);
#endif
}

// Each row names a file the test makes in a fresh folder, and the start of
// what the viewer is given: the page, or the message.
void tst_HelpViewer::readsOnlyAHelpPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable");
    // An empty start matches any text. Refused rows that have one still check that the message
    // names the path and that no page text is returned.
    QTest::addColumn<QString>("shows");
    QTest::newRow("a page") << "page" << true << "<html><body><h1>時計</h1>";
    QTest::newRow("an empty file") << "empty" << true << "";
    QTest::newRow("missing") << "missing" << false << "ヘルプファイル ";
    QTest::newRow("a folder") << "folder" << false << "";
    QTest::newRow("a pipe, which would block a read") << "fifo" << false << "";
    QTest::newRow("unreadable") << "unreadable" << false << "ヘルプファイル ";
    QTest::newRow("50 MB") << "huge" << false << "ヘルプファイル ";
    QTest::newRow("binary garbage") << "binary" << false << "ヘルプファイル ";
    QTest::newRow("not UTF-8 (Shift-JIS)") << "sjis" << false << "ヘルプファイル ";
}

void tst_HelpViewer::readsOnlyAHelpPage()
{
    QFETCH(QString, kind);
    QFETCH(bool, readable);
    QFETCH(QString, shows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chronel.hlp"));
    if (kind == u"page")
        Write(path, "<html><body><h1>\xe6\x99\x82\xe8\xa8\x88</h1></body></html>");
    else if (kind == u"empty")
        Write(path, {});
    else if (kind == u"folder")
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("chronel.hlp")));
    else if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"unreadable") {
        Write(path, "<p>x</p>");
        QFile::setPermissions(path, {});
        // Removing the permissions does not stop a privileged user such as root, so the row is
        // skipped if the file still opens.
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("running with the right to read any file");
    } else if (kind == u"huge") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(50 * 1024 * 1024)); // sparse: costs no disk
    } else if (kind == u"binary") {
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        QByteArray bytes("?_\x03\x00\x10\x00\x00\x00", 8);
        // 37 is odd, so the values 11, 48, 85 and so on pass through all 256 bytes before
        // repeating, 16 times over in 4096 steps.
        for (int i = 0; i < 4096; ++i)
            bytes.append(static_cast<char>((i * 37 + 11) % 256));
        Write(path, bytes);
    } else if (kind == u"sjis") {
        // 0x8e can only continue a UTF-8 character, never start one, so decoding fails at the
        // first byte after the tag.
        Write(path, "<p>\x8e\x9e\x8c\x76</p>");
    }
    const HelpFileText text = ReadHelpFile(path);
    QCOMPARE(text.readable, readable);
    QVERIFY2((readable ? text.html : text.problem).startsWith(shows), qPrintable(text.problem));
    if (!readable) {
        QVERIFY(text.problem.contains(path));
        QVERIFY(text.html.isEmpty());
    }
}

void tst_HelpViewer::tellsInsideFromOutside()
{
    QTemporaryDir dir;
    QTemporaryDir other;
    Write(dir.filePath(QStringLiteral("page.html")), "x");
    Write(other.filePath(QStringLiteral("secret")), "x");
    QVERIFY(QFile::link(other.filePath(QStringLiteral("secret")), dir.filePath(QStringLiteral("link"))));
    QVERIFY(LiesInside(dir.filePath(QStringLiteral("page.html")), dir.path()));
    QVERIFY(!LiesInside(other.filePath(QStringLiteral("secret")), dir.path()));
    // Both temporary folders have the same parent, so this path starts with the folder's name yet
    // leads to the real file in the other one.
    QVERIFY(!LiesInside(dir.filePath(QStringLiteral("../") + QFileInfo(other.path()).fileName() + QStringLiteral("/secret")),
                        dir.path()));
    // The link's own path is inside; only following it to its target shows that it leaves the
    // folder.
    QVERIFY(!LiesInside(dir.filePath(QStringLiteral("link")), dir.path()));
    // The folder does not count as lying inside itself.
    QVERIFY(!LiesInside(dir.path(), dir.path()));
    // For a folder /tmp/a this is /tmp/a-sibling/x, which a bare comparison of the leading text
    // would accept.
    QVERIFY(!LiesInside(dir.path() + QStringLiteral("-sibling/x"), dir.path()));
}

void tst_HelpViewer::opensRaisesAndCloses()
{
    const QString help = dir_.filePath(QStringLiteral("chronel.hlp"));
    Write(help, "<html><head><title>Chronel 32 \xe3\x83\x98\xe3\x83\xab\xe3\x83\x97</title></head>"
                "<body><p>\xe3\x83\x98\xe3\x83\xab\xe3\x83\x97</p></body></html>");
    HelpViewer viewer;
    viewer.Open(nullptr, help);
    QCOMPARE(Viewers().size(), 1);
    QTextBrowser* shown = Viewers().first();
    QCOMPARE(shown->toPlainText(), QStringLiteral("ヘルプ"));
    QCOMPARE(shown->windowTitle(), QStringLiteral("Chronel 32 ヘルプ"));
    shown->hide(); // the user closed it from its title bar
    viewer.Open(nullptr, help);
    // Comparing pointers shows that the hidden window came back and no second one was made.
    QCOMPARE(Viewers(), QList<QTextBrowser*>{shown});
    viewer.Close();
    QVERIFY(Viewers().isEmpty());
    // Closing with nothing open must be harmless.
    viewer.Close();

    // A missing file still opens a window, with the message as its text and a title of its own.
    viewer.Open(nullptr, dir_.filePath(QStringLiteral("absent.hlp")));
    QVERIFY(Viewers().first()->toPlainText().contains(QStringLiteral("見つかりません")));
    QCOMPARE(Viewers().first()->windowTitle(), QStringLiteral("Chronel ヘルプ (表示できません)"));
    viewer.Close();
}

void tst_HelpViewer::followsLinksOnlyInsideTheFolder()
{
    Write(outside_.filePath(QStringLiteral("secret.html")), "<p>secret</p>");
    Write(dir_.filePath(QStringLiteral("second.html")), "<p id=\"s\">second page</p>");
    const QString outsideUrl = QUrl::fromLocalFile(outside_.filePath(QStringLiteral("secret.html"))).toString();
    const QString help = dir_.filePath(QStringLiteral("links.hlp"));
    // One arg() call fills both %1 places, so the outside page is tried as a link and, while the
    // page loads, as a picture.
    Write(help, QStringLiteral("<p>first</p><a href=\"%1\">out</a> <a href=\"http://example.org/\">web</a> "
                               "<a href=\"second.html#s\">in</a> <img src=\"%1\">")
                    .arg(outsideUrl)
                    .toUtf8());
    HelpViewer viewer;
    viewer.Open(nullptr, help);
    QTextBrowser* shown = Viewers().first();
    QVERIFY(!shown->toPlainText().contains(QStringLiteral("secret")));
    QCOMPARE(shown->loadResource(QTextDocument::HtmlResource, QUrl(outsideUrl)), QVariant(QString()));

    for (const QString& link : {outsideUrl, QStringLiteral("http://example.org/"), QStringLiteral("../../etc/passwd")}) {
        // Emitting the signal stands in for a click, without having to find where the link was
        // laid out.
        emit shown->anchorClicked(QUrl(link));
        QVERIFY2(shown->toPlainText().startsWith(QStringLiteral("first")), qPrintable(link));
    }
    // The name is relative and carries a fragment, so the viewer has to find second.html in the
    // page's folder and keep "#s" out of the file name.
    emit shown->anchorClicked(QUrl(QStringLiteral("second.html#s")));
    QCOMPARE(shown->toPlainText(), QStringLiteral("second page"));
    viewer.Close();
}

// The help page names one picture of its folder, which is drawn, and in each
// row something else, which must draw as nothing: the page looks as it does
// without it. The viewer runs in the help file's folder, as the program does.
void tst_HelpViewer::drawsNothingThatIsNoPictureInTheFolder_data()
{
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("body");
    // A pipe would hold the event thread in open() until someone writes to
    // it; a device would be read without end.
    QTest::newRow("a picture that is a pipe") << "" << "<img src=\"pipe.png\">";
    QTest::newRow("a style sheet that is a pipe")
        << "<link rel=\"stylesheet\" type=\"text/css\" href=\"pipe.png\">" << "";
    QTest::newRow("/dev/zero as a URL") << "" << "<img src=\"file:///dev/zero\">";
    QTest::newRow("/dev/zero as a path") << "" << "<img src=\"/dev/zero\">";
    QTest::newRow("/dev/zero as a style sheet")
        << "<link rel=\"stylesheet\" type=\"text/css\" href=\"file:///dev/zero\">" << "";
    // The test replaces "@" with its temporary folder, whose path is not known when the rows are
    // built.
    QTest::newRow("an absolute path elsewhere") << "" << "<img src=\"@/elsewhere/red.png\">";
    // Three steps up from one/two/help reach the base folder, where elsewhere/red.png really
    // exists, so the picture is absent only if it is refused.
    QTest::newRow("../ out of the folder") << "" << "<img src=\"../../../elsewhere/red.png\">";
    QTest::newRow("a link out of the folder") << "" << "<img src=\"link.png\">";
    QTest::newRow("a style sheet elsewhere")
        << "<link rel=\"stylesheet\" type=\"text/css\" href=\"../../../elsewhere/red.css\">" << "";
    // The width and height would reserve a 40 by 30 space if the viewer laid the picture out
    // before finding that it is none.
    QTest::newRow("a file that is no picture") << "" << "<img src=\"words.png\" width=\"40\" height=\"30\">";
    QTest::newRow("a missing picture") << "" << "<img src=\"missing.png\">";
}

void tst_HelpViewer::drawsNothingThatIsNoPictureInTheFolder()
{
    QFETCH(QString, head);
    QFETCH(QString, body);
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("one/two/help"));
    const QString elsewhere = base.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(elsewhere));
    // Blue marks the picture that may be drawn, red whatever comes from outside the folder.
    WritePicture(folder + QStringLiteral("/blue.png"), Qt::blue);
    WritePicture(elsewhere + QStringLiteral("/red.png"), Qt::red);
    Write(elsewhere + QStringLiteral("/red.css"), "p { background-color: #ff0000; }");
    Write(folder + QStringLiteral("/words.png"), "no picture");
    QVERIFY(QFile::link(elsewhere + QStringLiteral("/red.png"), folder + QStringLiteral("/link.png")));
    const QString pipe = folder + QStringLiteral("/pipe.png");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const auto page = [](const QString& head, const QString& body) {
        return QStringLiteral("<html><head>%1</head><body><p>page</p><img src=\"blue.png\"> %2</body></html>")
            .arg(head, body)
            .toUtf8();
    };
    // This page lacks the row's extra element and gives the reference image for the comparison.
    Write(folder + QStringLiteral("/plain.hlp"), page({}, {}));
    Write(folder + QStringLiteral("/chronel.hlp"), page(head, QString(body).replace(u'@', base.path())));
    const QString started = QDir::currentPath();
    // From here a relative name such as pipe.png leads to the real file even when it is looked up
    // in the working folder.
    QDir::setCurrent(folder);

    HelpViewer viewer;
    viewer.Open(nullptr, folder + QStringLiteral("/plain.hlp"));
    QVERIFY(ShownViewer());
    const QImage plain = Drawn(*ShownViewer());
    QImage drawn;
    bool pipeOpened = false;
    {
        // The watch has to run before the page is opened: a viewer that opened the pipe would
        // otherwise block, and the test would hang instead of failing.
        const PipeWatch watch(pipe);
        viewer.Open(nullptr, folder + QStringLiteral("/chronel.hlp"));
        QVERIFY(ShownViewer());
        drawn = Drawn(*ShownViewer());
        pipeOpened = watch.Opened();
    }
    viewer.Close();
    QDir::setCurrent(started);

    QVERIFY2(!pipeOpened, "the pipe was opened");
    // Without this check, two pages that both drew no pictures at all would pass as equal.
    QVERIFY(Shows(plain, qRgb(0, 0, 255)));
    QVERIFY(!Shows(drawn, qRgb(255, 0, 0)));
    QVERIFY(drawn == plain);
}

void tst_HelpViewer::closesWithItsOwner()
{
    const QString help = dir_.filePath(QStringLiteral("chronel.hlp"));
    Write(help, "<p>x</p>");
    HelpViewer viewer;
    auto owner = std::make_unique<QWidget>();
    viewer.Open(owner.get(), help);
    QCOMPARE(Viewers().size(), 1);
    // The owner goes first while `viewer` lives on, so the window must close without a call to
    // Close.
    owner.reset();
    QVERIFY(Viewers().isEmpty());
}

QTEST_MAIN(tst_HelpViewer)
#include "tst_HelpViewer.moc"
