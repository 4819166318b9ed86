#pragma once

#include "platform/Platform.h"

#include <QString>
#include <QtGlobal>

class QWidget;

// The toolkit's standard modal dialogs, as the windows use them.

// The colour dialog: `color` (0x00BBGGRR) preset; cancelled returns it unchanged.
quint32 ShowColor(QWidget* parent, quint32 color);

// A modal message box with an OK button; the exclamation icon for style 48;
// the application's title when none is given. Tells whether OK (or Enter)
// dismissed it, or Esc or the title bar. Style 36 asks a question with はい
// and いいえ instead, and tells which was chosen.
MessageBoxResult MessageBox(QWidget* parent, const QString& text, MessageBoxStyle style, const QString& title);

// The message box with the exclamation icon and OK, shown without waiting
// for it: it deletes itself when dismissed, or goes with its parent.
void ShowNotice(QWidget* parent, const QString& text);
