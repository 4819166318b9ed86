/*
 * Starts from the label's own font, so that whatever the settings do not name stays as it was; the
 * colour goes in through the palette.
 */
#include "ui/ClockLabelStyle.h"

#include "model/Rounding.h"
#include "model/Settings.h"
#include "ui/ClockFaceLabel.h"
#include "ui/WindowStyle.h"

#include <QFont>

void StyleClockLabel(ClockFaceLabel& label, const Settings& settings, double color)
{
    QFont font = label.font();
    font.setFamily(settings.FontName);
    font.setPointSize(settings.FontSize);
    font.setBold(settings.Bold != 0);
    font.setItalic(settings.Italic != 0);
    label.setFont(font);
    SetTextColor(label, ColorToRgbValue(color));
}
