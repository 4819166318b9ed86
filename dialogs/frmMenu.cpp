#include "dialogs/frmMenu.h"

#include "clock/ChronelContext.h"

frmMenu::frmMenu(ChronelContext&, frmChronel&) {}

void frmMenu::PopupMENU(const QPoint&)
{
}
