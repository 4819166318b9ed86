#pragma once

#include "model/Settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
struct ChronelContext;

// The alarm dialog: one row per alarm with its switch, hour, minute, message
// and sound file, a button that picks the sound with the chooser and one
// that tries the row out. The edits live in the controls until OK writes all
// five rows into Settings. OK, Cancel and the title bar close it; whoever
// created it destroys it then.
class frmAlarm : public QDialog {
    Q_OBJECT

public:
    explicit frmAlarm(ChronelContext& context, QWidget* parent = nullptr);

    std::array<QCheckBox*, AlarmCount> chkAlarm{};
    std::array<QLabel*, AlarmCount> lblHour{};
    std::array<QScrollBar*, AlarmCount> scrHour{};
    std::array<QLabel*, AlarmCount> lblMinute{};
    std::array<QScrollBar*, AlarmCount> scrMinute{};
    std::array<QLineEdit*, AlarmCount> txtMessage{};
    std::array<QLineEdit*, AlarmCount> txtWave{};
    std::array<QPushButton*, AlarmCount> cmdRefer{};
    std::array<QPushButton*, AlarmCount> cmdTest{};
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label3;
    QLabel* Label5;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateRow(int index);
    void Load();
    // Enables the row's eight controls exactly when its check box is ticked.
    void EnableAlarmRow(int index);

    void chkAlarm_Click(int index);
    void scrHour_Change(int index);
    void scrMinute_Change(int index);
    void cmdRefer_Click(int index);
    void cmdTest_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

    ChronelContext& context_;
};
