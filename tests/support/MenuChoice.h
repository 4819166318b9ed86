#pragma once

#include <QString>

#include <functional>

class QWidget;
class frmMenu;

// Once MENU is up, clicks the item with the given caption, or presses Esc
// when the caption is empty; then runs `whileOpen` in any modal dialog the
// command opened. Call it before frmMenu::PopupMENU, which returns when the
// command has finished.
void ChooseLater(frmMenu& host, const QString& caption, std::function<void(QWidget*)> whileOpen = {});
