#pragma once

#include <Qt>
#include <QtGlobal>

// The codes the mouse handlers take: buttons 1 left, 2 right, 4 middle and
// shift 1 Shift, 2 Ctrl, 4 Alt, each summed over what is held.
qint16 ButtonCode(Qt::MouseButtons buttons);
qint16 ShiftCode(Qt::KeyboardModifiers modifiers);
