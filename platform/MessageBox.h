#pragma once

#include "platform/Platform.h"

// A modal message box with the given style and title.
MessageBoxResult ShowMessageBox(QWidget* parent, const QString& text, MessageBoxStyle style, const QString& title);
