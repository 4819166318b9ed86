#include "platform/ColorDialog.h"

quint32 ChooseColor(QWidget*, quint32 color)
{
    return color;
}
