#pragma once

#include "platform/Platform.h"

// A modal message box with an OK button; the exclamation icon for style 48;
// the application's title when none is given. Tells whether OK (or Enter)
// dismissed it, or Esc or the title bar.
MessageBoxResult ShowMessageBox(QWidget* parent, const QString& text, MessageBoxStyle style, const QString& title);
