/*
 * Deletes the message window through its QPointer, null once it died.
 */
#include "ui/ChronelContext.h"

ChronelContext::~ChronelContext()
{
    delete messageWindow;
}
