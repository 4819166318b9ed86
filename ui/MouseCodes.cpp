/*
 * Tests each flag on its own and adds its bit, so left and right held together give 1 + 2 = 3;
 * other flags add nothing.
 */
#include "ui/MouseCodes.h"

qint16 ButtonCode(Qt::MouseButtons buttons)
{
    return static_cast<qint16>((buttons & Qt::LeftButton ? 1 : 0) + (buttons & Qt::RightButton ? 2 : 0)
                               + (buttons & Qt::MiddleButton ? 4 : 0));
}

qint16 ShiftCode(Qt::KeyboardModifiers modifiers)
{
    return static_cast<qint16>((modifiers & Qt::ShiftModifier ? 1 : 0) + (modifiers & Qt::ControlModifier ? 2 : 0)
                               + (modifiers & Qt::AltModifier ? 4 : 0));
}
