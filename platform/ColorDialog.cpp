#include "platform/ColorDialog.h"

#include <QColorDialog>
#include <QtEndian>

namespace {

// 0x00BBGGRR (red in the low byte) and QRgb (0xAARRGGBB) hold the same three
// bytes in opposite orders: swapping them converts either way.
quint32 SwapRedAndBlue(quint32 color)
{
    return qbswap(color & 0xFFFFFF) >> 8;
}

} // namespace

quint32 ChooseColor(QWidget* parent, quint32 color)
{
    QColorDialog dialog(QColor::fromRgb(SwapRedAndBlue(color)), parent);
    dialog.setWindowTitle(QStringLiteral("色の設定"));
    if (dialog.exec() != QDialog::Accepted)
        return color;
    return SwapRedAndBlue(dialog.selectedColor().rgb());
}
