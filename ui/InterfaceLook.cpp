#include "ui/InterfaceLook.h"

#include "ui/WindowStyle.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComplex>
#include <QTranslator>

namespace {

// The desktop's style with three habits of the program's windows: dialog
// buttons carry no icons (some styles put one on OK and Cancel); a drop-down
// list opens under its box, a few entries high, where some styles open it
// over the box as tall as the screen allows; and a scroll bar shows its
// edge, so that two bars the design puts a pixel apart (the alarm dialog's
// hour and minute) do not run into one, as they do in flat styles.
class InterfaceStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons || hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ScrollBar)
            return;
        painter->save();
        painter->setPen(option->palette.color(QPalette::Dark));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// Qt's translations come with Debian's qt6-translations-l10n; without them
// Qt's own texts stay English and the program works on.
void InstallQtJapanese(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void InstallInterfaceLook(QApplication& app)
{
    InstallFontSubstitutions();
    QApplication::setFont(DesignFont(GothicFace, 12));
    QApplication::setStyle(new InterfaceStyle);
    InstallQtJapanese(app);
}
