#pragma once

#include "platform/Platform.h"

// The mouse pointer for the whole screen.
void SetScreenPointer(MousePointer pointer);
