#include "dialogs/frmMessage.h"

#include "clock/ChronelContext.h"

frmMessage::frmMessage(ChronelContext&, QWidget* parent) : QDialog(parent) {}

void ShowMessage(ChronelContext&, const QString&, bool)
{
}
