#pragma once

#include <QDialog>
#include <QString>

struct ChronelContext;

// The message window: one line of bold text beside the program's icon, with
// OK; centred on the screen; closes itself ten seconds after it was created.
class frmMessage : public QDialog {
    Q_OBJECT

public:
    explicit frmMessage(ChronelContext& context, QWidget* parent = nullptr);
};

// Shows a text in the message window, creating it when none is open. A modal
// call returns when the window has closed.
void ShowMessage(ChronelContext& context, const QString& text, bool modal);
