#include "platform/ScreenPointer.h"

void SetScreenPointer(MousePointer)
{
}
