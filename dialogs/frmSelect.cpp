#include "dialogs/frmSelect.h"

#include "dialogs/DirectoryLister.h"
#include "dialogs/Place.h"
#include "model/Paths.h"
#include "platform/Platform.h"
#include "ui/ChronelContext.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStringListModel>

namespace {

const QString WavFiles = QStringLiteral("*.wav");
const QString AllFiles = QStringLiteral("*.*");

bool IsUnder(const QString& path, const QString& root)
{
    return path == root || path.startsWith(WithSeparator(root));
}

} // namespace

frmSelect::frmSelect(ChronelContext& context, QWidget* parent)
    : QDialog(parent, FixedDialogFlags),
      context_(context)
{
    const Twips twips(context.platform);
    setWindowTitle(QStringLiteral("WAVファイル選択"));
    setFixedSize(twips.Size(5295, 3375));
    SetBackgroundColor(*this, LightGrey);
    setFont(DesignFont(GothicFace, 12));

    // Created in tab order, which is also the focus chain.
    Label1 = Place<QLabel>(this, twips.Point(150, 240), QStringLiteral("File"));
    txtPath = Place<QLineEdit>(this, twips.Rect(756, 144, 4395, 405));
    Drive1 = Place<QComboBox>(this, twips.Rect(120, 630, 2088, 336));
    Dir1 = Place<QListWidget>(this, twips.Rect(120, 1080, 2088, 2136));
    Dir1->installEventFilter(this);
    Combo1 = Place<QComboBox>(this, twips.Rect(2280, 630, 2868, 360));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // Only an entry chosen from the list sets the filter; typing into the
    // text part changes nothing. Qt would complete typed text to an entry,
    // and take a text that names an entry as its choice once the typing ends
    // (Enter ends it by pressing OK, which closes the chooser anyway).
    Combo1->setCompleter(nullptr);
    disconnect(Combo1->lineEdit(), &QLineEdit::editingFinished, Combo1, nullptr);
    File1 = Place<QListView>(this, twips.Rect(2268, 1080, 1788, 1968));
    File1->setUniformItemSizes(true);
    File1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmdTest = Place<QPushButton>(this, twips.Rect(4110, 1080, 1065, 390), QStringLiteral("ﾃｽﾄ"));
    cmdOK = Place<QPushButton>(this, twips.Rect(4110, 2400, 1065, 405), QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = Place<QPushButton>(this, twips.Rect(4110, 2850, 1065, 405), QStringLiteral("ｷｬﾝｾﾙ"));
    EnterPressesTheDefaultButton(*this);

    file1Names_ = new QStringListModel(this);
    File1->setModel(file1Names_);
    file1Lister_ = new DirectoryLister(QDir::Files, this);
    connect(file1Lister_, &DirectoryLister::Listed, this, [this](const QString& directory, const QStringList& names) {
        if (directory == file1Path_)
            file1Names_->setStringList(names);
    });
    dir1Lister_ = new DirectoryLister(QDir::Dirs | QDir::NoDotAndDotDot, this);
    connect(dir1Lister_, &DirectoryLister::Listed, this, [this](const QString& directory, const QStringList& names) {
        if (directory == dir1Path_)
            AddDir1Children(names);
    });

    Load();

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { SetDir1Path(item->data(Qt::UserRole).toString()); });
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(File1, &QListView::clicked, this, [this] { File1_Click(); });
    connect(File1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty())
                    File1_Click();
            });
    connect(File1, &QListView::doubleClicked, this, [this] { File1_DblClick(); });
    connect(cmdTest, &QPushButton::clicked, this, [this] { cmdTest_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmSelect::Load()
{
    Combo1->addItem(QStringLiteral("WAVファイル(*.WAV)"));
    Combo1->addItem(QStringLiteral("全ファイル(*.*)"));
    Combo1->setCurrentIndex(0);
    Combo1_Click();

    // The lists start on the current directory and the volume that holds it
    // (the deepest one, so a home folder wins over "/").
    startDirectory_ = QDir::cleanPath(context_.platform.CurrentDirectory());
    const QList<Volume> volumes = context_.platform.Volumes();
    for (int index = 0; index < volumes.size(); ++index) {
        const QString& root = volumes[index].rootPath;
        Drive1->addItem(volumes[index].displayName, root);
        if (IsUnder(startDirectory_, root)
            && (startDrive_ < 0 || root.size() > volumes[startDrive_].rootPath.size()))
            startDrive_ = index;
    }
    driveIndex_ = startDrive_;
    Drive1->setCurrentIndex(startDrive_);
    // Set up as the lists start, not as a change: the path box stays empty.
    dir1Path_ = startDirectory_;
    FillDir1();
    SetFile1Path(dir1Path_);
}

// The directory a volume opens on: the current directory on its own volume,
// the volume's root on any other.
QString frmSelect::DriveDirectory(int driveIndex) const
{
    return driveIndex == startDrive_ ? startDirectory_ : Drive1->itemData(driveIndex).toString();
}

void frmSelect::Drive1_Change()
{
    const int chosen = Drive1->currentIndex();
    if (chosen < 0)
        return;
    // A volume that cannot be read is retried after each dismissal of the
    // message; closing the message instead goes back to the volume before.
    while (!context_.platform.VolumeReady(Drive1->itemData(chosen).toString())) {
        const MessageBoxResult answer = context_.platform.MessageBox(
            this, QStringLiteral("ドライブが準備されていません"), MessageBoxStyle::Exclamation,
            QStringLiteral("エラーメッセージ"));
        if (answer == MessageBoxResult::Closed) {
            const QSignalBlocker blocker(Drive1);
            Drive1->setCurrentIndex(driveIndex_);
            return;
        }
    }
    driveIndex_ = chosen;
    SetDir1Path(DriveDirectory(chosen));
}

void frmSelect::SetDir1Path(const QString& path)
{
    if (path == dir1Path_)
        return;
    dir1Path_ = path;
    FillDir1();
    Dir1_Change();
}

// Like a directory list box: the path from the volume's root down to the
// open directory, one line per level, then the open directory's children
// once the listing thread has found them.
void frmSelect::FillDir1()
{
    Dir1->clear();
    const QString volumeRoot = driveIndex_ >= 0 ? Drive1->itemData(driveIndex_).toString() : QString();
    const QString root = IsUnder(dir1Path_, volumeRoot) ? volumeRoot : QStringLiteral("/");
    AddDir1Line(root, 0, root);
    const QStringList below = dir1Path_.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = root;
    for (int level = 0; level < below.size(); ++level) {
        path = WithSeparator(path) + below[level];
        AddDir1Line(below[level], level + 1, path);
    }
    Dir1->setCurrentRow(Dir1->count() - 1);
    dir1Lister_->List(dir1Path_);
}

void frmSelect::AddDir1Children(const QStringList& names)
{
    const int level = Dir1->count();
    for (const QString& name : names)
        AddDir1Line(name, level, WithSeparator(dir1Path_) + name);
}

void frmSelect::AddDir1Line(const QString& text, int level, const QString& path)
{
    auto* line = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + text, Dir1);
    line->setData(Qt::UserRole, path);
}

void frmSelect::Dir1_Change()
{
    SetFile1Path(dir1Path_);
    txtPath->setText(WithSeparator(dir1Path_));
}

void frmSelect::SetFile1Path(const QString& path)
{
    file1Path_ = path;
    RefreshFile1();
}

void frmSelect::SetFile1Pattern(const QString& pattern)
{
    file1Pattern_ = pattern;
    RefreshFile1();
}

// The old names go at once, so that nothing from the previous directory or
// pattern can be clicked while the new list is on its way.
void frmSelect::RefreshFile1()
{
    file1Names_->setStringList({});
    if (!file1Path_.isEmpty())
        file1Lister_->List(file1Path_, file1Pattern_);
}

void frmSelect::Combo1_Click()
{
    SetFile1Pattern(Combo1->currentIndex() == 1 ? AllFiles : WavFiles);
}

void frmSelect::File1_Click()
{
    const QModelIndex current = File1->currentIndex();
    if (!current.isValid())
        return;
    txtPath->setText(WithSeparator(file1Path_) + current.data().toString());
}

void frmSelect::File1_DblClick()
{
    cmdOK_Click();
}

void frmSelect::cmdTest_Click()
{
    context_.platform.PlaySoundFile(txtPath->text());
}

void frmSelect::cmdOK_Click()
{
    context_.appState.ChooserResult = 1;
    accept();
}

void frmSelect::cmdCancel_Click()
{
    reject();
    deleteLater();
}

void frmSelect::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdTest->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSelect::closeEvent(QCloseEvent* event)
{
    event->accept();
    cmdCancel_Click();
}

// Enter in the directory list opens the directory, as a double-click does,
// instead of pressing the default button.
bool frmSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Dir1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Dir1->currentItem()) {
            SetDir1Path(Dir1->currentItem()->data(Qt::UserRole).toString());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
