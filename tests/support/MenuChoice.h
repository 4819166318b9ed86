#pragma once

#include <QString>

#include <functional>

class QWidget;
class frmMenu;

// How the item is picked: clicked, or made active and taken with Enter, as
// the arrow keys and Enter do, with no mouse event between.
enum class MenuPick { Click, Keys };

// Once MENU is up, picks the item with the given caption, or presses Esc
// when the caption is empty; then runs `whileOpen` in any modal dialog the
// command opened. Call it before frmMenu::PopupMENU, which returns when the
// command has finished.
void ChooseLater(frmMenu& host, const QString& caption, std::function<void(QWidget*)> whileOpen = {},
                 MenuPick pick = MenuPick::Click);
