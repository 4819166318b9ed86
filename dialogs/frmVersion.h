#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
struct ChronelContext;

// The About window: name, version, rights notice and icon, with OK. A hidden
// line under the notice greets on two dates of the year and answers a
// two-step gesture on the icon.
class frmVersion : public QDialog {
    Q_OBJECT

public:
    explicit frmVersion(ChronelContext& context, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    QLabel* lblDeveloper;
    QPushButton* Command1;

    // 1 once the first half of the icon gesture (Shift) has been done.
    qint16 EggArmed = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A press on the icon with any button; shift is the sum of 1 Shift,
    // 2 Ctrl and 4 Alt.
    void Image1_MouseDown(qint16 shift);
    void Command1_Click();
};
