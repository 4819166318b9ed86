#include "ui/InterfaceLook.h"

#include "ui/PaletteKeeper.h"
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
//
// And one habit of memory: styles keep what they draw (a button's face, a
// scroll bar's groove) in the pixmap cache under the identity of the
// palette it was drawn with, and every widget of a dialog opened anew under
// a colour of its own holds a palette of a new identity, however equal its
// colours. Each opening of a dialog added a whole set of pictures, until the
// cache's 10 MB were full. Drawn with the one palette kept for those colours,
// a dialog opened again finds its pictures where the last one left them.
class InterfaceStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons || hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const KeptPalette kept(palettes_, option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const KeptPalette kept(palettes_, option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const KeptPalette kept(palettes_, option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ScrollBar)
            return;
        painter->save();
        painter->setPen(option->palette.color(QPalette::Dark));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

private:
    // Lends an option, for one drawing, the kept palette of its colours.
    // The option is the caller's own object, which the style's interface
    // hands over as const only to say that the style keeps no change.
    class KeptPalette {
    public:
        KeptPalette(PaletteKeeper& palettes, const QStyleOption* option)
            : option_(const_cast<QStyleOption*>(option)), own_(option ? option->palette : QPalette())
        {
            if (option_)
                option_->palette = palettes.Kept(own_);
        }
        ~KeptPalette()
        {
            if (option_)
                option_->palette = own_;
        }
        KeptPalette(const KeptPalette&) = delete;
        KeptPalette& operator=(const KeptPalette&) = delete;

    private:
        QStyleOption* option_;
        QPalette own_;
    };

    mutable PaletteKeeper palettes_;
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
