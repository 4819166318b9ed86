#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;
struct ChronelContext;

// The message window: one line of bold text beside the program's icon, with
// OK; centred on the screen; closes itself ten seconds after it was created,
// however often its text is replaced. It deletes itself when it closes.
class frmMessage : public QDialog {
    Q_OBJECT

public:
    explicit frmMessage(ChronelContext& context);

    // Puts `text` into lblMessage and runs its change handler.
    void SetMessageText(const QString& text);

    QTimer* timMessage;
    QLabel* lblMessage;
    QPushButton* cmdOK;
    QLabel* Image1;

protected:
    void closeEvent(QCloseEvent* event) override;
    // There is no cancel button: Esc does nothing.
    void reject() override;

private:
    // The label's caption changed: the window takes the label's width and
    // the middle of the screen again.
    void lblMessage_Change();
    void cmdOK_Click();
    void timMessage_Timer();

    ChronelContext& context_;
};

// Shows a text in the message window, creating it when none is open (which
// starts its ten seconds). A modal call returns when the window has closed.
void ShowMessage(ChronelContext& context, const QString& text, bool modal);
