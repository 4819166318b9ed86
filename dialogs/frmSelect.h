#pragma once

#include <QDialog>
#include <QString>

class DirectoryLister;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QStringListModel;
struct ChronelContext;

// The sound-file chooser: drives, directories and files filtered by WAV or
// all files, a path box that can also be typed into, Test, OK and Cancel.
// OK sets AppState.ChooserResult to 1 and only hides the chooser, so that the
// caller can read txtPath before it destroys it; Cancel and the title bar
// destroy it. Esc plays the path box's sound: Test is its cancel button.
class frmSelect : public QDialog {
    Q_OBJECT

public:
    explicit frmSelect(ChronelContext& context, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* txtPath;
    QComboBox* Drive1;
    QComboBox* Combo1;
    QListWidget* Dir1;
    QListView* File1;
    QPushButton* cmdTest;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The directory Dir1 shows and File1 lists.
    QString Dir1Path() const { return dir1Path_; }
    // The pattern File1 lists: "*.wav" or "*.*".
    QString File1Pattern() const { return file1Pattern_; }
    // The names File1 lists, once the listing thread has delivered them.
    QStringListModel& File1Names() const { return *file1Names_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Drive1_Change();
    void Dir1_Change();
    void Combo1_Click();
    void File1_Click();
    void File1_DblClick();
    void cmdTest_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    void Load();
    void SetDir1Path(const QString& path);
    void FillDir1();
    void AddDir1Children(const QStringList& names);
    void AddDir1Line(const QString& text, int level, const QString& path);
    void SetFile1Path(const QString& path);
    void SetFile1Pattern(const QString& pattern);
    void RefreshFile1();
    QString DriveDirectory(int driveIndex) const;

    ChronelContext& context_;
    QStringListModel* file1Names_;
    DirectoryLister* file1Lister_;
    DirectoryLister* dir1Lister_;
    QString dir1Path_;
    QString file1Path_;
    QString file1Pattern_;
    int driveIndex_ = -1;   // the volume Dir1 is on
    QString startDirectory_;
    int startDrive_ = -1;   // the volume holding the current directory
};
