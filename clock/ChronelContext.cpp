/*
 * Destroys the message window the context still holds, if any.
 */
#include "clock/ChronelContext.h"

#include "dialogs/frmMessage.h"

ChronelContext::~ChronelContext()
{
    delete messageWindow;
}
