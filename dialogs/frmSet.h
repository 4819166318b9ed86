#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QScrollBar;
struct ChronelContext;
enum class SetClockResult;

// The clock-set dialog "時計合わせ": the clock's time and date at the moment
// it opened, in six fields the user changes with scroll bars; OK sets the
// system clock from them. The fields do not advance while it is open.
class frmSet : public QDialog {
    Q_OBJECT

public:
    explicit frmSet(ChronelContext& context, QWidget* parent = nullptr);

    // Esc and the title bar's close act as Cancel, except while the system is
    // being asked to set the clock: the dialog waits for its answer.
    void reject() override;

private:
    void Form_Load();

    void scrHour_Change(int value);
    void scrMinute_Change(int value);
    void scrSecond_Change(int value);
    void scrYear_Change(int value);
    void scrMonth_Change(int value);
    void scrDay_Change(int value);

    void cmdHour_Click();
    void cmdMinute_Click();
    void cmdSecond_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // OK sets the time first, then the date, each once the system has
    // answered the step before; it stops at the first that fails.
    std::function<void(SetClockResult)> WhenAnswered(void (frmSet::*next)(SetClockResult));
    void TimeSet(SetClockResult result);
    void ClockSet(SetClockResult result);
    void WaitForTheSystem(bool waiting);

    ChronelContext& context_;
    bool settingClock_ = false;

    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label1;
    QPushButton* cmdHour;
    QLabel* lblHour;
    QPushButton* cmdMinute;
    QLabel* lblMinute;
    QPushButton* cmdSecond;
    QLabel* lblSecond;
    QScrollBar* scrHour;
    QScrollBar* scrMinute;
    QScrollBar* scrSecond;
    QLabel* Label8;
    QLabel* Label6;
    QLabel* Label5;
    QLabel* lblYear;
    QLabel* lblMonth;
    QLabel* lblDay;
    QScrollBar* scrYear;
    QScrollBar* scrMonth;
    QScrollBar* scrDay;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};
