/*
 * Reports zero margins on all four sides, whatever the dialog.
 */
#include "platform/WindowFrame.h"

QMargins FrameOf(const QWidget&)
{
    return {};
}
