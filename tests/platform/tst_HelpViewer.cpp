/*
 * Checks the help viewer from the file up to the process. ReadHelpFile, LiesInside and
 * HelpPictures are called directly, and HelpWindow is shown inside the test, which finds it among
 * the application's top-level widgets and compares its text or its pixels. HelpViewer starts a
 * program of its own; there a shell script takes the program's place and leaves its traces in
 * files that the test polls. Qt Test runs the slots in the order they are declared, after
 * initTestCase has bounded the memory of this process and its children.
 */
#include "platform/HelpFile.h"
#include "platform/HelpPictures.h"
#include "platform/HelpViewer.h"
#include "platform/HelpWindow.h"
#include "tests/support/FileModesEnforced.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// QVERIFY in a helper returns from the helper only; the test records the failure and goes on. The
// file is closed, and so complete, when this returns.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A hidden window is not counted, so an empty list means that nothing is on screen, not that no
// HelpWindow exists.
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

// Null when two viewers are visible as well as when none is: a window left over from an earlier
// step fails the caller's check.
QTextBrowser* ShownViewer()
{
    const QList<QTextBrowser*> viewers = Viewers();
    return viewers.size() == 1 ? viewers.first() : nullptr;
}

// The page as the viewer draws it, pictures and all.
QImage Drawn(QTextBrowser& viewer)
{
    // Pending layout and paint events must run first, or the picture could be of an unfinished
    // page.
    QApplication::processEvents();
    return viewer.viewport()->grab().toImage();
}

// The match is exact and one pixel is enough, so it suits pictures filled with a single pure
// colour, as WritePicture makes them.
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
                  const int writer = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (writer >= 0) {
                      // opened_ stays set once a reader was seen. Closing the writer gives that
                      // reader an end of file instead of a wait for data.
                      opened_ = true;
                      ::close(writer);
                  }
                  // A reader blocked in open() stays there until the next try, so it is noticed
                  // and released after about 5 ms.
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {
    }
    // The thread must be joined before its members go; destroying a std::thread that still runs
    // would end the program.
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
    // Declared last because members are initialised in this order: the thread runs as soon as it
    // is constructed and reads the three members above.
    std::thread thread_;
};

} // namespace

class tst_HelpViewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsOnlyAHelpPage_data();
    void readsOnlyAHelpPage();
    void tellsInsideFromOutside();
    void showsThePageAndComesBack();
    void followsLinksOnlyInsideTheFolder();
    void drawsNothingThatIsNoPictureInTheFolder_data();
    void drawsNothingThatIsNoPictureInTheFolder();
    void holdsEachPictureOnceWithinItsBudget();
    void comesToTheFrontAndEndsWithItsOwner();
    void reportsAViewerThatEnds_data();
    void reportsAViewerThatEnds();

private:
    // dir_ plays the help file's folder and outside_ a place the viewer must not reach. Both last
    // for the whole run, so a file written by one slot is still there for the next.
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
    // 4 GiB, as soft and hard limit alike. Child processes inherit it, which is why
    // comesToTheFrontAndEndsWithItsOwner asks for at most 2 GiB: the inherited bound alone would
    // not pass there.
    QCOMPARE(setrlimit(RLIMIT_AS, &addressSpace), 0);
#endif
}

// Each row names a file the test makes in a fresh folder, and the start of
// what the viewer is given: the page, or the message.
void tst_HelpViewer::readsOnlyAHelpPage_data()
{
    // `shows` is compared with the start of the page when `readable` is true, otherwise with the
    // start of the message.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("shows");
    QTest::newRow("a page") << "page" << true << "<html><body><h1>時計</h1>";
    QTest::newRow("an empty file") << "empty" << true << "";
    QTest::newRow("missing") << "missing" << false << "ヘルプファイル ";
    // Every text starts with an empty one, so this row and the pipe's check only that the file is
    // refused, that the message names the path and that no page is given.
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
    // The kind "missing" has no branch here: nothing is made, and the path names no file.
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
    } else if (kind == u"huge") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(50 * 1024 * 1024)); // sparse: costs no disk
    } else if (kind == u"binary") {
        // The length is given because the bytes contain zeros; without it the array would end
        // before the first zero, after three bytes.
        QByteArray bytes("?_\x03\x00\x10\x00\x00\x00", 8);
        // 37 is odd, so the values 11, 48, 85 and so on pass through all 256 bytes before they
        // repeat; 4096 steps give each byte 16 times.
        for (int i = 0; i < 4096; ++i)
            bytes.append(static_cast<char>((i * 37 + 11) % 256));
        Write(path, bytes);
    } else if (kind == u"sjis") {
        Write(path, "<p>\x8e\x9e\x8c\x76</p>");
    }
    // Must stay in scope until ReadHelpFile has returned. The open below probes whether file modes
    // bind this process: root can open a file without any permission bits, and the row would then
    // prove nothing, so it is skipped.
    const FileModesEnforced modes;
    if (kind == u"unreadable" && QFile(path).open(QIODevice::ReadOnly))
        QSKIP("running with the right to read any file, which could not be given up");
    const HelpFileText text = ReadHelpFile(path);
    QCOMPARE(text.readable, readable);
    QVERIFY2((readable ? text.html : text.problem).startsWith(shows), qPrintable(text.problem));
    if (!readable) {
        // A refusal names the whole path, so that the user can tell which file is meant, and
        // carries no part of the page.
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
    // Both temporary folders have the same parent, so ../ and the other folder's name lead from
    // one into the other. The path begins with the help folder's own, yet ends outside.
    QVERIFY(!LiesInside(dir.filePath(QStringLiteral("../") + QFileInfo(other.path()).fileName() + QStringLiteral("/secret")),
                        dir.path()));
    // The link's name lies in the folder but its target does not; the target decides.
    QVERIFY(!LiesInside(dir.filePath(QStringLiteral("link")), dir.path()));
    // The folder does not count as lying inside itself.
    QVERIFY(!LiesInside(dir.path(), dir.path()));
    // Comparing the paths as plain text would accept this one: /tmp/a-sibling/x also starts with
    // /tmp/a.
    QVERIFY(!LiesInside(dir.path() + QStringLiteral("-sibling/x"), dir.path()));
}

void tst_HelpViewer::showsThePageAndComesBack()
{
    const QString help = dir_.filePath(QStringLiteral("chronel.hlp"));
    Write(help, "<html><head><title>Chronel 32 \xe3\x83\x98\xe3\x83\xab\xe3\x83\x97</title></head>"
                "<body><p>\xe3\x83\x98\xe3\x83\xab\xe3\x83\x97</p></body></html>");
    {
        HelpWindow window(help);
        window.Raise();
        QCOMPARE(Viewers(), QList<QTextBrowser*>{&window});
        QCOMPARE(window.toPlainText(), QStringLiteral("ヘルプ"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Chronel 32 ヘルプ"));
        window.hide(); // the user closed it from its title bar
        // Raise must bring back the same window after a close and after minimising; the comparison
        // is by address, so a second window in its place would fail.
        window.Raise();
        QCOMPARE(Viewers(), QList<QTextBrowser*>{&window});
        window.showMinimized();
        window.Raise();
        QVERIFY(!window.isMinimized());
    }
    // The window ended with the block above, and nothing may be left on screen.
    QVERIFY(Viewers().isEmpty());

    // A missing file still gives a window: its page is the message, and its title says that the
    // help cannot be shown. It is never raised, as text and title can be read from a hidden
    // window.
    HelpWindow absent(dir_.filePath(QStringLiteral("absent.hlp")));
    QVERIFY(absent.toPlainText().contains(QStringLiteral("見つかりません")));
    QCOMPARE(absent.windowTitle(), QStringLiteral("Chronel ヘルプ (表示できません)"));
}

void tst_HelpViewer::followsLinksOnlyInsideTheFolder()
{
    Write(outside_.filePath(QStringLiteral("secret.html")), "<p>secret</p>");
    Write(dir_.filePath(QStringLiteral("second.html")), "<p id=\"s\">second page</p>");
    const QString outsideUrl = QUrl::fromLocalFile(outside_.filePath(QStringLiteral("secret.html"))).toString();
    const QString help = dir_.filePath(QStringLiteral("links.hlp"));
    // The file outside is named twice, as a link and as a picture, so that loading the page
    // already asks for it.
    Write(help, QStringLiteral("<p>first</p><a href=\"%1\">out</a> <a href=\"http://example.org/\">web</a> "
                               "<a href=\"second.html#s\">in</a> <img src=\"%1\">")
                    .arg(outsideUrl)
                    .toUtf8());
    HelpWindow window(help);
    HelpWindow* shown = &window;
    QVERIFY(!shown->toPlainText().contains(QStringLiteral("secret")));
    // The refusal is an empty string inside a variant, not an invalid variant; the comparison
    // tells the two apart.
    QCOMPARE(shown->loadResource(QTextDocument::HtmlResource, QUrl(outsideUrl)), QVariant(QString()));

    // Emitting the signal does what a click would, without having to find the link on screen.
    // After each refused link the first page must still stand.
    for (const QString& link : {outsideUrl, QStringLiteral("http://example.org/"), QStringLiteral("../../etc/passwd")}) {
        emit shown->anchorClicked(QUrl(link));
        QVERIFY2(shown->toPlainText().startsWith(QStringLiteral("first")), qPrintable(link));
    }
    // Comes last because it replaces the page the loop above compares with. The fragment #s has to
    // be split off before second.html can be found as a file.
    emit shown->anchorClicked(QUrl(QStringLiteral("second.html#s")));
    QCOMPARE(shown->toPlainText(), QStringLiteral("second page"));
}

// The help page names one picture of its folder, which is drawn, and in each
// row something else, which must draw as nothing: the page looks as it does
// without it. The viewer runs in the help file's folder, as the program does.
void tst_HelpViewer::drawsNothingThatIsNoPictureInTheFolder_data()
{
    // An @ in either column becomes the path of the test's base folder, which is not known until
    // the row runs.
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
    QTest::newRow("an absolute path elsewhere") << "" << "<img src=\"@/elsewhere/red.png\">";
    // The page lies in one/two/help under the base folder, so three steps up reach the base, where
    // `elsewhere` is.
    QTest::newRow("../ out of the folder") << "" << "<img src=\"../../../elsewhere/red.png\">";
    QTest::newRow("a link out of the folder") << "" << "<img src=\"link.png\">";
    QTest::newRow("a style sheet elsewhere")
        << "<link rel=\"stylesheet\" type=\"text/css\" href=\"../../../elsewhere/red.css\">" << "";
    // Qt keeps one answer per name, whatever kind asked for it: the picture
    // finds the style sheet's answer, which is no picture.
    for (const QString& name : {QStringLiteral("pipe.png"), QStringLiteral("../../../elsewhere/red.png"),
                                QStringLiteral("@/elsewhere/red.png"), QStringLiteral("/dev/zero")})
        QTest::newRow(qPrintable(QStringLiteral("%1 as style sheet and picture").arg(name)))
            << QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">").arg(name)
            << QStringLiteral("<img src=\"%1\">").arg(name);
    // The size is given although the file cannot be decoded: the page must not show even a frame
    // or a gap of 40 x 30.
    QTest::newRow("a file that is no picture") << "" << "<img src=\"words.png\" width=\"40\" height=\"30\">";
    QTest::newRow("a missing picture") << "" << "<img src=\"missing.png\">";
}

void tst_HelpViewer::drawsNothingThatIsNoPictureInTheFolder()
{
    QFETCH(QString, head);
    QFETCH(QString, body);
    QTemporaryDir base;
    // Three levels deep, to match the ../../../ of the rows.
    const QString folder = base.filePath(QStringLiteral("one/two/help"));
    const QString elsewhere = base.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(elsewhere));
    WritePicture(folder + QStringLiteral("/blue.png"), Qt::blue);
    WritePicture(elsewhere + QStringLiteral("/red.png"), Qt::red);
    Write(elsewhere + QStringLiteral("/red.css"), "p { background-color: #ff0000; }");
    Write(folder + QStringLiteral("/words.png"), "no picture");
    QVERIFY(QFile::link(elsewhere + QStringLiteral("/red.png"), folder + QStringLiteral("/link.png")));
    const QString pipe = folder + QStringLiteral("/pipe.png");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    // Both pages come from the same template and differ only in what the row adds, so their
    // drawings can be compared pixel by pixel. The two-argument arg() fills both places in one
    // pass and leaves a % in the inserted text alone.
    const auto page = [](const QString& head, const QString& body) {
        return QStringLiteral("<html><head>%1</head><body><p>page</p><img src=\"blue.png\"> %2</body></html>")
            .arg(head, body)
            .toUtf8();
    };
    Write(folder + QStringLiteral("/plain.hlp"), page({}, {}));
    Write(folder + QStringLiteral("/chronel.hlp"), page(QString(head).replace(u'@', base.path()), QString(body).replace(u'@', base.path())));
    const QString started = QDir::currentPath();
    // From here a relative name such as pipe.png would also open for code that ignores the page's
    // folder and simply uses the name as a path.
    QDir::setCurrent(folder);

    QImage plain;
    {
        // This window must be gone before the next is raised, or ShownViewer would find two and
        // return null.
        HelpWindow window(folder + QStringLiteral("/plain.hlp"));
        window.Raise();
        QVERIFY(ShownViewer());
        plain = Drawn(*ShownViewer());
    }
    QImage drawn;
    bool pipeOpened = false;
    {
        // Starts before the window, since loading the page could already block this thread on the
        // pipe, and is declared first so that it outlives the window.
        const PipeWatch watch(pipe);
        HelpWindow window(folder + QStringLiteral("/chronel.hlp"));
        window.Raise();
        QVERIFY(ShownViewer());
        drawn = Drawn(*ShownViewer());
        pipeOpened = watch.Opened();
    }
    // Put back before the checks below, because a failing one returns at once, and before `base`
    // deletes the folder.
    QDir::setCurrent(started);

    QVERIFY2(!pipeOpened, "the pipe was opened");
    // Shows that pictures of the folder are drawn at all. Without this, two pages that both lack
    // their picture would count as equal.
    QVERIFY(Shows(plain, qRgb(0, 0, 255)));
    QVERIFY(!Shows(drawn, qRgb(255, 0, 0)));
    QVERIFY(drawn == plain);
}

namespace {

// A stand-in for the viewer's process: a script that notes its start, its
// bounds and each request to come to the front, in files of `folder`.
QString StandIn(const QString& folder, const QString& then)
{
    // Each start appends the shell's process number to `started`, so its lines count the starts
    // and its first line serves Gone. The limits are those the script was started with: memory in
    // KiB, processor time in seconds, and core size. `then` is what the script does afterwards.
    const QString path = folder + QStringLiteral("/viewer");
    Write(path, QStringLiteral("#!/bin/sh\n"
                               "echo $$ >> '%1/started'\n"
                               "echo \"$(ulimit -v) $(ulimit -t) $(ulimit -c)\" > '%1/bounds'\n"
                               "%2\n")
                    .arg(folder, then)
                    .toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    return path;
}

// A file not yet written gives no lines, so a test can poll it before the script has got that far.
// Empty lines are dropped.
QStringList Lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Signal 0 is not delivered; it only asks whether the process exists. One that has ended but was
// not yet waited for still exists, so true also means that it was reaped. False while no process
// number has been written.
bool Gone(const QString& pidFile)
{
    const QStringList pids = Lines(pidFile);
    return !pids.isEmpty() && ::kill(pids.first().toInt(), 0) != 0 && errno == ESRCH;
}

QList<QMessageBox*> Reports()
{
    QList<QMessageBox*> reports;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            reports << box;
    return reports;
}

} // namespace

// A picture named sixty ways is one picture; pictures beyond the budget,
// each or all together, are not shown.
void tst_HelpViewer::holdsEachPictureOnceWithinItsBudget()
{
    QTemporaryDir dir;
    for (const char* name : {"a.png", "b.png", "c.png"})
        WritePicture(dir.filePath(QLatin1String(name)), Qt::blue); // 40 x 30
    QImage large(50, 50, QImage::Format_RGB32);
    large.fill(Qt::blue);
    QVERIFY(large.save(dir.filePath(QStringLiteral("large.png")), "PNG"));
    // The name is appended as text so that ? and # begin a query and a fragment;
    // QUrl::fromLocalFile would take them as part of the file's name.
    const auto url = [&dir](const QString& name) { return QUrl(QUrl::fromLocalFile(dir.path() + u'/').toString() + name); };

    // At most 2000 pixels for one picture and 3000 for all together. Each small picture has 40 x
    // 30 = 1200.
    HelpPictures pictures(dir.path(), PictureBudget{2000, 3000});
    QVERIFY(pictures.Picture(url(QStringLiteral("large.png"))).isNull()); // 2500 pixels of 2000
    const QImage first = pictures.Picture(url(QStringLiteral("a.png?0")));
    QCOMPARE(first.size(), QSize(40, 30));
    // The same cache key means the same image data, not a second decoding. Were each name charged
    // anew, the third would reach 3600 pixels and come back null.
    for (int query = 1; query < 60; ++query)
        QCOMPARE(pictures.Picture(url(QStringLiteral("a.png?%1").arg(query))).cacheKey(), first.cacheKey());
    QCOMPARE(pictures.Picture(url(QStringLiteral("a.png#top"))).cacheKey(), first.cacheKey());
    // Also shows that the refused large picture was not charged: its 2500 pixels would have left
    // no room for this one.
    QVERIFY(!pictures.Picture(url(QStringLiteral("b.png"))).isNull());   // 2400 of 3000 in all
    QVERIFY(pictures.Picture(url(QStringLiteral("c.png"))).isNull());    // 3600 of 3000
}

void tst_HelpViewer::comesToTheFrontAndEndsWithItsOwner()
{
    QTemporaryDir folder;
    // The script reads requests line by line from its standard input. The full stop after $request
    // keeps the line from being empty, since Lines would not count it.
    HelpViewer viewer(StandIn(folder.path(), QStringLiteral("while read request; do echo $request. >> '%1/raised'; done")
                                                 .arg(folder.path())));
    // The clock itself may leave cores; its viewer may not.
    rlimit cores = {};
    QCOMPARE(getrlimit(RLIMIT_CORE, &cores), 0);
    // Raises the soft limit to 1 MiB, and the hard one only where it is lower. With a limit of 0
    // inherited from the session, the check for 0 below would pass whatever the viewer does.
    const rlimit clockCores{1 << 20, std::max<rlim_t>(cores.rlim_max, 1 << 20)};
    setrlimit(RLIMIT_CORE, &clockCores);
    auto owner = std::make_unique<QWidget>();
    const QString started = folder.filePath(QStringLiteral("started"));
    // Two calls and one line in `raised`: the first starts the viewer, and only the second is a
    // request to come to the front.
    viewer.Open(owner.get(), dir_.filePath(QStringLiteral("chronel.hlp")));
    viewer.Open(owner.get(), dir_.filePath(QStringLiteral("chronel.hlp")));
    QTRY_COMPARE(Lines(folder.filePath(QStringLiteral("raised"))).size(), 1);
    viewer.Open(owner.get(), dir_.filePath(QStringLiteral("chronel.hlp")));
    QTRY_COMPARE(Lines(folder.filePath(QStringLiteral("raised"))).size(), 2);
    QCOMPARE(Lines(started).size(), 1);

    // The clock's memory and processor time are the viewer's no more.
    const QStringList bounds = Lines(folder.filePath(QStringLiteral("bounds"))).value(0).split(u' ');
    QCOMPARE(bounds.size(), 3);
    // The unit is KiB, so the bound is 2 GiB. The word "unlimited" converts to 0 and fails the
    // first half of the check.
    QVERIFY2(bounds[0].toLongLong() > 0 && bounds[0].toLongLong() <= 2ll * 1024 * 1024, qPrintable(bounds[0]));
    QVERIFY2(bounds[1].toLongLong() > 0 && bounds[1].toLongLong() <= 60, qPrintable(bounds[1]));
    QCOMPARE(bounds[2], QStringLiteral("0"));
    setrlimit(RLIMIT_CORE, &cores);

    owner.reset();
    // Checked without waiting: the process has to be ended and reaped by the time its owner is
    // destroyed. An end brought about this way is not reported.
    QVERIFY(Gone(started));
    QVERIFY(Reports().isEmpty());
}

// Each row ends the stand-in its way; the clock tells the user why, in a
// box that does not hold the clock, or nothing when the user closed it.
void tst_HelpViewer::reportsAViewerThatEnds_data()
{
    // `then` is the script's last command, and $$ in it is the script itself; an empty one means
    // that there is no program to start. An empty `report` means that no box may appear.
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("report");
    QTest::newRow("closed by the user") << "exit 0" << "";
    // SIGXCPU is what the kernel sends a process that has used up its soft limit of processor
    // time.
    QTest::newRow("out of processor time") << "kill -XCPU $$" << "時間がかかりすぎる";
    QTest::newRow("killed") << "kill -KILL $$" << "異常終了";
    // Exit status 3 has to be told apart from other failures, such as the status 1 below.
    QTest::newRow("out of memory") << "exit 3" << "メモリが多すぎる";
    QTest::newRow("crashed") << "kill -SEGV $$" << "異常終了";
    QTest::newRow("failed") << "exit 1" << "異常終了";
    QTest::newRow("missing") << "" << "起動できません";
}

void tst_HelpViewer::reportsAViewerThatEnds()
{
    QFETCH(QString, then);
    QFETCH(QString, report);
    QTemporaryDir folder;
    const QString help = dir_.filePath(QStringLiteral("chronel.hlp"));
    HelpViewer viewer(then.isEmpty() ? folder.filePath(QStringLiteral("absent")) : StandIn(folder.path(), then));
    viewer.Open(nullptr, help);
    if (report.isEmpty()) {
        QTRY_VERIFY(Gone(folder.filePath(QStringLiteral("started"))));
        // The process is gone, but events about its end may still be waiting; they are handled
        // first, so that a box they open would be seen.
        QCoreApplication::processEvents();
        QVERIFY(Reports().isEmpty());
        return;
    }
    QTRY_COMPARE(Reports().size(), 1);
    QMessageBox* box = Reports().first();
    QVERIFY2(box->text().contains(report), qPrintable(box->text()));
    // Where the program itself is missing, the message need not name the help file.
    if (!then.isEmpty())
        QVERIFY(box->text().contains(help));
    // Neither the box nor any other window may block input to the clock.
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(tst_HelpViewer)
#include "tst_HelpViewer.moc"
