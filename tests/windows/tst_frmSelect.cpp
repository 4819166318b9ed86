/*
 * Drives the WAV file chooser with mouse and key events and compares what it shows with a small
 * folder tree made on disk. Before each test, init builds a new tree, a fake platform and a
 * context on that platform; the test then opens a chooser on the context, acts on its widgets and
 * reads the path box, the lists, the platform's call log and appState.ChooserResult. A change of
 * folder or volume is expected to take effect at once, while file names and subfolders arrive from
 * a listing thread, so the tests poll for listings with the QTRY macros and compare the rest
 * directly.
 */
#include "dialogs/frmSelect.h"

#include "model/Paths.h"
#include "tests/support/FakePlatform.h"
#include "ui/ChronelContext.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A double-click as the desktop delivers it: press, release and click, then
// the double-click.
void DoubleClick(QWidget* viewport, const QPoint& position)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, position);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, position);
}

// Creates an empty file, or empties one that exists. QVERIFY2 returns from this helper alone: a
// failure is recorded for the running test, but the caller carries on with its next line.
void Touch(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// Returns the names in the model's own order, as they stand at this moment. Until the listing
// thread has delivered, the list can be empty or still belong to the folder before, so callers
// poll it.
QStringList Listed(const frmSelect& chooser)
{
    return chooser.File1Names().stringList();
}

// Sorts a copy by character code, so "B.WAV" comes before "a.wav". Applied to both the actual and
// the expected list, it keeps a comparison independent of the order in which the chooser lists the
// names.
QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

class tst_frmSelect : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and again for each data row, so what a test
    // changes in the tree or the platform does not reach the next one. The _data slots only supply
    // rows.
    void init();
    void opensOnTheCurrentDirectoryWithWavFilesOnly();
    void filterSwitchesBetweenWavAndAllFiles();
    void fileClickBuildsThePath();
    void doubleClickConfirmsTheFile();
    void directoryChangeFillsThePathBox_data();
    void directoryChangeFillsThePathBox();
    void buttonsAndKeys_data();
    void buttonsAndKeys();
    void unreadyVolumeIsRetriedUntilTheUserLeaves();
    void unreadyVolumeThatBecomesReadyOpens();
    void tabOrder();
    void largeFolderIsListedWhileTheEventLoopRuns();

private:
    // The chooser, shown, on the folder "snd" of a fresh temporary tree.
    std::unique_ptr<frmSelect> OpenChooser();
    QString Snd() const { return root_->path() + QStringLiteral("/home/snd"); }

    // The order of these members matters: the context is built on *platform_, so it is declared
    // last and destroyed first.
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<FakePlatform> platform_;
    std::unique_ptr<ChronelContext> context_;
};

void tst_frmSelect::init()
{
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    const QString home = root_->path() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(Snd() + QStringLiteral("/sub")));
    QVERIFY(QDir().mkpath(root_->path() + QStringLiteral("/cd")));
    // With locked.wav below, four files of this folder pass the WAV filter: a.wav, B.WAV, 時報.wav
    // and locked.wav. Several tests wait for exactly 4 names, so another visible WAV file here
    // would make them time out.
    for (const char* name : {"a.wav", "B.WAV", "時報.wav", "c.txt", "noext", ".hidden.wav"})
        Touch(Snd() + QLatin1Char('/') + QString::fromUtf8(name));
    Touch(Snd() + QStringLiteral("/locked.wav"));
    // With no permission bits the file cannot be opened by an ordinary user, but its name can
    // still be read from the folder. A chooser that tested files for readability would drop it.
    QFile::setPermissions(Snd() + QStringLiteral("/locked.wav"), QFileDevice::Permissions());
    Touch(Snd() + QStringLiteral("/sub/deep.wav"));
    QVERIFY(QDir().mkpath(Snd() + QStringLiteral("/効果音")));
    Touch(Snd() + QStringLiteral("/効果音/鐘.WAV"));

    platform_ = std::make_unique<FakePlatform>();
    platform_->currentDirectory = Snd();
    // Tests choose volumes by their position here: 0 is home, 1 is "/" and 2 is cd. The start
    // folder lies under both home and "/", and the chooser is expected to show home.
    platform_->volumes = {{home, QStringLiteral("home")},
                          {QStringLiteral("/"), QStringLiteral("/")},
                          {root_->path() + QStringLiteral("/cd"), QStringLiteral("cd")}};
    context_ = std::make_unique<ChronelContext>(*platform_);
}

std::unique_ptr<frmSelect> tst_frmSelect::OpenChooser()
{
    auto chooser = std::make_unique<frmSelect>(*context_);
    chooser->show();
    // The wait runs the event loop, so a listing may already arrive before this returns. A null
    // result means the window did not appear, and each caller checks for it before touching a
    // control.
    if (!QTest::qWaitForWindowExposed(chooser.get()))
        return nullptr;
    return chooser;
}

void tst_frmSelect::opensOnTheCurrentDirectoryWithWavFilesOnly()
{
    const auto chooser = OpenChooser();
    QVERIFY(chooser);
    QCOMPARE(chooser->windowTitle(), QStringLiteral("WAVファイル選択"));
    QCOMPARE(chooser->Combo1->currentText(), QStringLiteral("WAVファイル(*.WAV)"));
    QCOMPARE(chooser->Combo1->count(), 2);
    QCOMPARE(chooser->Combo1->itemText(1), QStringLiteral("全ファイル(*.*)"));
    QCOMPARE(chooser->Drive1->currentText(), QStringLiteral("home"));
    QCOMPARE(chooser->Dir1Path(), Snd());
    // The current directory is open, yet the path box starts empty: it is filled by a click on a
    // file or by a change of folder, not by opening.
    QCOMPARE(chooser->txtPath->text(), QString());
    // Case does not matter, Japanese names and files nobody may read are
    // listed, hidden files are not.
    QTRY_COMPARE(Sorted(Listed(*chooser)),
                 Sorted({QStringLiteral("a.wav"), QStringLiteral("B.WAV"), QStringLiteral("locked.wav"),
                         QStringLiteral("時報.wav")}));
}

void tst_frmSelect::filterSwitchesBetweenWavAndAllFiles()
{
    const auto chooser = OpenChooser();
    QVERIFY(chooser);
    QTRY_COMPARE(Listed(*chooser).size(), 4);
    chooser->Combo1->setFocus();
    // The key moves the combo box from entry 0 to entry 1. The pattern "*.*" has to bring in
    // "noext" as well, so it stands for all visible files and not for names that contain a dot.
    QTest::keyClick(chooser->Combo1, Qt::Key_Down);
    QCOMPARE(chooser->File1Pattern(), QStringLiteral("*.*"));
    QTRY_COMPARE(Sorted(Listed(*chooser)),
                 Sorted({QStringLiteral("a.wav"), QStringLiteral("B.WAV"), QStringLiteral("c.txt"),
                         QStringLiteral("locked.wav"), QStringLiteral("noext"), QStringLiteral("時報.wav")}));
    QTest::keyClick(chooser->Combo1, Qt::Key_Up);
    QCOMPARE(chooser->File1Pattern(), QStringLiteral("*.wav"));
    QTRY_COMPARE(Listed(*chooser).size(), 4);

    // Typing into the text part, even an entry's own text or the start of
    // one, changes nothing, also when the typing ends with Tab.
    QTest::keyClick(chooser->Combo1, Qt::Key_Down);
    QCOMPARE(chooser->File1Pattern(), QStringLiteral("*.*"));
    // The three texts match no entry, begin entry 0 and equal entry 0. Entry 1 is the current one,
    // so a combo box that acted on typed text would jump to index 0 and bring the "*.wav" pattern
    // back.
    for (const QString& typed : {QStringLiteral("*.txt"), QStringLiteral("W"), QStringLiteral("WAVファイル(*.WAV)")}) {
        chooser->Combo1->setFocus();
        chooser->Combo1->lineEdit()->clear();
        // A single key event carries the whole text. Reading the text back right afterwards also
        // shows that "W" has not been completed to the entry that starts with it.
        QTest::sendKeyEvent(QTest::Click, chooser->Combo1->lineEdit(), Qt::Key_unknown, typed, Qt::NoModifier);
        QCOMPARE(chooser->Combo1->currentText(), typed);
        QTest::keyClick(chooser->Combo1->lineEdit(), Qt::Key_Tab);
        QVERIFY(!chooser->Combo1->hasFocus());
        QCOMPARE(chooser->File1Pattern(), QStringLiteral("*.*"));
        QCOMPARE(chooser->Combo1->currentIndex(), 1);
    }
}

void tst_frmSelect::fileClickBuildsThePath()
{
    const auto chooser = OpenChooser();
    QVERIFY(chooser);
    QTRY_COMPARE(Listed(*chooser).size(), 4);
    chooser->txtPath->setText(QStringLiteral("typed over"));
    for (const QString& name : {QStringLiteral("a.wav"), QStringLiteral("時報.wav")}) {
        // The row is looked up by name, and only after all four names are in: a row taken from an
        // unfinished list could be missing or could point at another file later.
        const QModelIndex index = chooser->File1Names().index(static_cast<int>(Listed(*chooser).indexOf(name)));
        QTest::mouseClick(chooser->File1->viewport(), Qt::LeftButton, {},
                          chooser->File1->visualRect(index).center());
        QCOMPARE(chooser->txtPath->text(), Snd() + QLatin1Char('/') + name);
    }
    // A single click fills the path box but confirms nothing; the result becomes 1 with OK, Enter
    // or a double-click.
    QCOMPARE(context_->appState.ChooserResult, 0);
    QVERIFY(chooser->isVisible());
}

void tst_frmSelect::doubleClickConfirmsTheFile()
{
    auto chooser = OpenChooser();
    QVERIFY(chooser);
    QTRY_COMPARE(Listed(*chooser).size(), 4);
    const QModelIndex index = chooser->File1Names().index(static_cast<int>(Listed(*chooser).indexOf(QStringLiteral("B.WAV"))));
    DoubleClick(chooser->File1->viewport(), chooser->File1->visualRect(index).center());
    QCOMPARE(chooser->txtPath->text(), Snd() + QStringLiteral("/B.WAV"));
    QCOMPARE(context_->appState.ChooserResult, 1);
    // Confirming hides the chooser without destroying it, so the unique_ptr still owns it and its
    // path box can be read afterwards. Cancel behaves differently, as buttonsAndKeys shows.
    QVERIFY(chooser->isHidden());
}

void tst_frmSelect::directoryChangeFillsThePathBox_data()
{
    QTest::addColumn<int>("drive");     // the volume to choose; -1: double-click the line in Dir1, -2: Enter on it
    QTest::addColumn<QString>("path");  // relative to the temporary tree, or absolute
    // An empty list means that the contents are not compared. The test then only waits for a.wav
    // of the start folder to disappear, since what lies in "/" depends on the machine.
    QTest::addColumn<QStringList>("files");
    QTest::newRow("child") << -1 << "home/snd/sub" << QStringList{QStringLiteral("deep.wav")};
    QTest::newRow("child by Enter") << -2 << "home/snd/sub" << QStringList{QStringLiteral("deep.wav")};
    QTest::newRow("Japanese child") << -1 << "home/snd/効果音" << QStringList{QStringLiteral("鐘.WAV")};
    QTest::newRow("volume's root line") << -1 << "home" << QStringList{};
    QTest::newRow("root volume") << 1 << "/" << QStringList{};
    QTest::newRow("other volume") << 2 << "cd" << QStringList{};
}

void tst_frmSelect::directoryChangeFillsThePathBox()
{
    QFETCH(int, drive);
    QFETCH(QString, path);
    QFETCH(QStringList, files);
    // "home/snd/sub" becomes a path inside the temporary tree, while "/" is taken as it is.
    const QString directory = path.startsWith(QLatin1Char('/')) ? path : root_->path() + QLatin1Char('/') + path;
    const auto chooser = OpenChooser();
    QVERIFY(chooser);
    if (drive >= 0) {
        chooser->Drive1->setCurrentIndex(drive);
    } else {
        // Subdirectories arrive from the listing thread.
        const auto lineOf = [&]() -> QListWidgetItem* {
            // Lines are matched by the full path stored under Qt::UserRole, not by the text they
            // display.
            for (int row = 0; row < chooser->Dir1->count(); ++row)
                if (chooser->Dir1->item(row)->data(Qt::UserRole) == directory)
                    return chooser->Dir1->item(row);
            return nullptr;
        };
        QTRY_VERIFY(lineOf());
        QListWidgetItem* line = lineOf();
        if (drive == -1) {
            DoubleClick(chooser->Dir1->viewport(), chooser->Dir1->visualItemRect(line).center());
        } else {
            chooser->Dir1->setFocus();
            chooser->Dir1->setCurrentItem(line);
            QTest::keyClick(chooser->Dir1, Qt::Key_Return);
        }
    }
    // These three are compared without waiting, since the folder, the path box and the current
    // line have to change within the click or key itself; only the file names may come later.
    QCOMPARE(chooser->Dir1Path(), directory);
    QCOMPARE(chooser->txtPath->text(), WithSeparator(directory));
    QCOMPARE(chooser->Dir1->currentItem()->data(Qt::UserRole).toString(), directory);
    if (!files.isEmpty())
        QTRY_COMPARE(Listed(*chooser), files);
    else
        QTRY_VERIFY(!Listed(*chooser).contains(QStringLiteral("a.wav")));
    QVERIFY(platform_->calls.isEmpty());
    QVERIFY(chooser->isVisible());
    QCOMPARE(context_->appState.ChooserResult, 0);
}

void tst_frmSelect::buttonsAndKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("chooserResult");
    QTest::addColumn<bool>("destroyed");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QStringList>("calls");
    const QStringList none;
    const QStringList played{QStringLiteral("PlaySoundFile typed.wav")};
    // For rows with destroyed set, the visible column is not looked at, because no chooser is left
    // to ask.
    QTest::newRow("OK") << "ok" << 1 << false << false << none;
    QTest::newRow("Enter") << "enter" << 1 << false << false << none;
    QTest::newRow("Enter with the focus on ｷｬﾝｾﾙ presses OK") << "enter on cancel" << 1 << false << false << none;
    QTest::newRow("Enter with the focus on ﾃｽﾄ presses OK") << "enter on test" << 1 << false << false << none;
    QTest::newRow("Cancel") << "cancel" << 0 << true << false << none;
    QTest::newRow("title bar") << "close" << 0 << true << false << none;
    QTest::newRow("Test") << "test" << 0 << false << true << played;
    QTest::newRow("Esc plays") << "escape" << 0 << false << true << played;
}

void tst_frmSelect::buttonsAndKeys()
{
    QFETCH(QString, action);
    QFETCH(int, chooserResult);
    QFETCH(bool, destroyed);
    QFETCH(bool, visible);
    QFETCH(QStringList, calls);
    // Owned by a QPointer: Cancel and the title bar destroy the chooser.
    QPointer<frmSelect> chooser = OpenChooser().release();
    QVERIFY(chooser);
    chooser->txtPath->setText(QStringLiteral("typed.wav"));
    chooser->txtPath->setFocus();
    if (action == QStringLiteral("ok"))
        QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
    else if (action == QStringLiteral("enter"))
        QTest::keyClick(chooser->txtPath, Qt::Key_Return);
    else if (action.startsWith(QStringLiteral("enter on "))) {
        QPushButton* focused = action.endsWith(QStringLiteral("cancel")) ? chooser->cmdCancel : chooser->cmdTest;
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
    }
    else if (action == QStringLiteral("cancel"))
        QTest::mouseClick(chooser->cmdCancel, Qt::LeftButton);
    else if (action == QStringLiteral("close"))
        chooser->close();
    else if (action == QStringLiteral("test"))
        QTest::mouseClick(chooser->cmdTest, Qt::LeftButton);
    else
        QTest::keyClick(chooser->txtPath, Qt::Key_Escape);
    // A deferred delete otherwise waits for an event loop, and none runs between the action and
    // the comparisons. Without this call the chooser could still exist when isNull is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(context_->appState.ChooserResult, chooserResult);
    QCOMPARE(chooser.isNull(), destroyed);
    QCOMPARE(platform_->calls, calls);
    if (chooser) {
        QCOMPARE(chooser->isVisible(), visible);
        QCOMPARE(chooser->txtPath->text(), QStringLiteral("typed.wav"));
        delete chooser;
    }
}

void tst_frmSelect::unreadyVolumeIsRetriedUntilTheUserLeaves()
{
    platform_->unreadyVolumes = {root_->path() + QStringLiteral("/cd")};
    // Three answers for three attempts: each Ok leads to another try and another box, and Closed
    // gives up. That makes three equal messages in the log, after which the selection returns to
    // index 0.
    platform_->messageBoxAnswers = {MessageBoxResult::Ok, MessageBoxResult::Ok, MessageBoxResult::Closed};
    const auto chooser = OpenChooser();
    QVERIFY(chooser);
    chooser->Drive1->setCurrentIndex(2);
    const QString message = QStringLiteral("MessageBox ドライブが準備されていません [48] エラーメッセージ");
    QCOMPARE(platform_->calls, QStringList(3, message));
    QCOMPARE(chooser->Drive1->currentIndex(), 0);
    QCOMPARE(chooser->Dir1Path(), Snd());
    QCOMPARE(chooser->txtPath->text(), QString());

    // The volume before is still the one chosen: choosing it again is no change.
    platform_->calls.clear();
    chooser->Drive1->setCurrentIndex(1);
    QCOMPARE(chooser->Dir1Path(), QStringLiteral("/"));
    QVERIFY(platform_->calls.isEmpty());
}

void tst_frmSelect::unreadyVolumeThatBecomesReadyOpens()
{
    const QString cd = root_->path() + QStringLiteral("/cd");
    Touch(cd + QStringLiteral("/disc.wav"));
    platform_->unreadyVolumes = {cd};
    int shown = 0;
    // The first attempt fails and shows box 1, the second fails and shows box 2, and the volume
    // becomes ready while that box is open. The third attempt then succeeds, so shown stays at 2.
    platform_->whileMessageBoxOpen = [&] {
        if (++shown == 2)
            platform_->unreadyVolumes.clear();  // the medium goes in
    };
    const auto chooser = OpenChooser();
    QVERIFY(chooser);
    chooser->Drive1->setCurrentIndex(2);
    QCOMPARE(shown, 2);
    QCOMPARE(chooser->Drive1->currentIndex(), 2);
    QCOMPARE(chooser->Dir1Path(), cd);
    QCOMPARE(chooser->txtPath->text(), cd + QLatin1Char('/'));
    QTRY_COMPARE(Listed(*chooser), QStringList{QStringLiteral("disc.wav")});
}

void tst_frmSelect::tabOrder()
{
    const auto chooser = OpenChooser();
    QVERIFY(chooser);
    const QList<QWidget*> expected{chooser->txtPath, chooser->Drive1, chooser->Dir1,  chooser->Combo1,
                                   chooser->File1,   chooser->cmdTest, chooser->cmdOK, chooser->cmdCancel};
    QList<QWidget*> chain;
    QWidget* widget = chooser->txtPath;
    // The focus chain is a ring that also holds inner widgets such as viewports. The walk keeps
    // only the expected controls, in the order met, and ends when it is back at txtPath.
    do {
        if (expected.contains(widget))
            chain << widget;
        widget = widget->nextInFocusChain();
    } while (widget != chooser->txtPath);
    QCOMPARE(chain, expected);
}

void tst_frmSelect::largeFolderIsListedWhileTheEventLoopRuns()
{
    const QString big = root_->path() + QStringLiteral("/big");
    QVERIFY(QDir().mkpath(big));
    constexpr int FileCount = 10000;
    // The number is padded to five digits, so file 7 is 音00007.wav and the order by name is also
    // the order by number.
    for (int file = 0; file < FileCount; ++file)
        Touch(big + QStringLiteral("/音%1.wav").arg(file, 5, 10, QLatin1Char('0')));
    platform_->currentDirectory = big;

    // The clock's tick stands for every timer of the event thread.
    int ticks = 0;
    QTimer tick;
    tick.setInterval(1);
    connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
    int ticksWhenListed = -1;
    tick.start();
    // Built here and not through OpenChooser, whose wait runs the event loop: the listing could
    // then arrive before the connection below exists.
    const auto chooser = std::make_unique<frmSelect>(*context_);
    connect(&chooser->File1Names(), &QAbstractItemModel::modelReset, this, [&] {
        if (ticksWhenListed < 0 && Listed(*chooser).size() == FileCount)
            ticksWhenListed = ticks;
    });
    // Opening does not wait for the listing ...
    QVERIFY(Listed(*chooser).isEmpty());
    chooser->show();
    // ... which arrives in one piece while the timers go on firing.
    QTRY_COMPARE_WITH_TIMEOUT(Listed(*chooser).size(), FileCount, 60000);
    // The value is still -1 if no reset delivered the full list, and 0 if the list came before the
    // first tick. Both fail here.
    QVERIFY(ticksWhenListed > 0);
    QCOMPARE(Listed(*chooser).first(), QStringLiteral("音00000.wav"));
}

// The macro supplies a main that creates the application object before the tests run, which
// widgets need. The include after it brings in the meta-object code, required because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(tst_frmSelect)
#include "tst_frmSelect.moc"
