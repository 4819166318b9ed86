#include "ui/WindowStyle.h"

#include <QPalette>
#include <QPushButton>
#include <QWidget>

void EnterPressesTheDefaultButton(QWidget& window)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

void InstallFontSubstitutions()
{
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
    // The icon is a resource of a static library, which the linker keeps only
    // when something names its initialiser. Registering twice is harmless.
    Q_INIT_RESOURCE(chronel);
    // Named by its format, the image is read without asking every image
    // plugin whether it knows the data: none of them is loaded for it.
    return QPixmap(QStringLiteral(":/chronel/icon"), "XPM");
}

QColor ColorFromValue(quint32 bgr)
{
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
    widget.setAutoFillBackground(true);
}

void SetTextColor(QWidget& widget, quint32 bgr)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, ColorFromValue(bgr));
    widget.setPalette(palette);
}

quint32 TextColor(const QWidget& widget)
{
    return ValueFromColor(widget.palette().color(QPalette::WindowText));
}
