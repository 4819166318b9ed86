#include "platform/HelpViewer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <sys/stat.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QList<QTextBrowser*> Viewers()
{
    QList<QTextBrowser*> viewers;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<QTextBrowser*>(window); viewer && viewer->isVisible())
            viewers << viewer;
    return viewers;
}

} // namespace

class tst_HelpViewer : public QObject {
    Q_OBJECT

private slots:
    void readsOnlyAHelpPage_data();
    void readsOnlyAHelpPage();
    void tellsInsideFromOutside();
    void opensRaisesAndCloses();
    void followsLinksOnlyInsideTheFolder();
    void closesWithItsOwner();

private:
    QTemporaryDir dir_;
    QTemporaryDir outside_;
};

// Each row names a file the test makes in a fresh folder, and the start of
// what the viewer is given: the page, or the message.
void tst_HelpViewer::readsOnlyAHelpPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable");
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
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("running with the right to read any file");
    } else if (kind == u"huge") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(50 * 1024 * 1024)); // sparse: costs no disk
    } else if (kind == u"binary") {
        QByteArray bytes("?_\x03\x00\x10\x00\x00\x00", 8);
        for (int i = 0; i < 4096; ++i)
            bytes.append(static_cast<char>((i * 37 + 11) % 256));
        Write(path, bytes);
    } else if (kind == u"sjis") {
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
    QVERIFY(!LiesInside(dir.filePath(QStringLiteral("../") + QFileInfo(other.path()).fileName() + QStringLiteral("/secret")),
                        dir.path()));
    QVERIFY(!LiesInside(dir.filePath(QStringLiteral("link")), dir.path()));
    QVERIFY(!LiesInside(dir.path(), dir.path()));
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
    QCOMPARE(Viewers(), QList<QTextBrowser*>{shown});
    viewer.Close();
    QVERIFY(Viewers().isEmpty());
    viewer.Close();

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
    Write(help, QStringLiteral("<p>first</p><a href=\"%1\">out</a> <a href=\"http://example.org/\">web</a> "
                               "<a href=\"second.html#s\">in</a> <img src=\"%1\">")
                    .arg(outsideUrl)
                    .toUtf8());
    HelpViewer viewer;
    viewer.Open(nullptr, help);
    QTextBrowser* shown = Viewers().first();
    QVERIFY(!shown->toPlainText().contains(QStringLiteral("secret")));
    QVERIFY(!shown->loadResource(QTextDocument::ImageResource, QUrl(outsideUrl)).isValid());
    QVERIFY(!shown->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("../") + outsideUrl)).isValid());

    for (const QString& link : {outsideUrl, QStringLiteral("http://example.org/"), QStringLiteral("../../etc/passwd")}) {
        emit shown->anchorClicked(QUrl(link));
        QVERIFY2(shown->toPlainText().startsWith(QStringLiteral("first")), qPrintable(link));
    }
    emit shown->anchorClicked(QUrl(QStringLiteral("second.html#s")));
    QCOMPARE(shown->toPlainText(), QStringLiteral("second page"));
    viewer.Close();
}

void tst_HelpViewer::closesWithItsOwner()
{
    const QString help = dir_.filePath(QStringLiteral("chronel.hlp"));
    Write(help, "<p>x</p>");
    HelpViewer viewer;
    auto owner = std::make_unique<QWidget>();
    viewer.Open(owner.get(), help);
    QCOMPARE(Viewers().size(), 1);
    owner.reset();
    QVERIFY(Viewers().isEmpty());
}

QTEST_MAIN(tst_HelpViewer)
#include "tst_HelpViewer.moc"
