/*
 * Gives windows their fonts, colours and button behaviour. The font substitutions hold for the
 * whole application, so DesignFont can ask for a face by its design name. Colours go through a
 * widget's palette: SetTextColor writes the role that TextColor reads.
 */
#include "ui/WindowStyle.h"

#include "resources/chronel.xpm"

#include <QPalette>
#include <QPushButton>
#include <QWidget>

void EnterPressesTheDefaultButton(QWidget& window)
{
    // Reaches nested buttons too, but only those that exist by now.
    for (QPushButton* button : window.findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

void InstallFontSubstitutions()
{
    // In order of preference; the proportional face below puts IPAPGothic first.
    const QStringList japanese{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                               QStringLiteral("Noto Sans CJK JP")};
    QFont::insertSubstitutions(GothicFace, japanese);
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), japanese);
    QFont::insertSubstitutions(PGothicFace, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                             QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans")});
}

QFont DesignFont(const QString& face, double points, bool bold)
{
    QFont font(face);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QPixmap ProgramIcon()
{
    // Read from the data itself: an image read from a file or a resource
    // goes through the image reader, which loads every image plugin first.
    return QPixmap(chronel_icon);
}

QColor ColorFromValue(quint32 bgr)
{
    // 0x00FF8000 gives red 0, green 128, blue 255; the top byte is ignored.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

quint32 ValueFromColor(const QColor& color)
{
    return static_cast<quint32>(color.red()) | static_cast<quint32>(color.green()) << 8
        | static_cast<quint32>(color.blue()) << 16;
}

void SetBackgroundColor(QWidget& widget, quint32 bgr)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, ColorFromValue(bgr));
    widget.setPalette(palette);
    // Without this a child widget would leave its parent's background showing, whatever its
    // palette says.
    widget.setAutoFillBackground(true);
}

void SetTextColor(QWidget& widget, quint32 bgr)
{
    QPalette palette = widget.palette();
    // Set for the active, inactive and disabled groups alike, so the colour stays when the window
    // loses focus.
    palette.setColor(QPalette::WindowText, ColorFromValue(bgr));
    widget.setPalette(palette);
}

quint32 TextColor(const QWidget& widget)
{
    return ValueFromColor(widget.palette().color(QPalette::WindowText));
}
