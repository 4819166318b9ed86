#include "platform/StandardDialogs.h"
#include "ui/InterfaceLook.h"
#include "ui/WindowStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

// Every text a dialog shows on its labels and buttons.
QStringList ShownTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            texts << button->text();
    return texts;
}

// The family and size a widget is really drawn in.
QString DrawnFont(const QWidget& widget)
{
    const QFontInfo info(widget.font());
    return QStringLiteral("%1 %2pt").arg(info.family()).arg(info.pointSizeF());
}

} // namespace

// The toolkit's own dialogs as the program shows them: in the dialogs' font,
// with plain buttons, in Japanese.
class tst_InterfaceLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallInterfaceLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    void messageBoxLooksLikeTheDialogs()
    {
        QLabel likeADialog;
        likeADialog.setFont(DesignFont(GothicFace, 12));
        QString textFont;
        QString buttonFont;
        QStringList buttons;
        bool buttonIcon = true;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            textFont = DrawnFont(*box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text();
                buttonFont = DrawnFont(*button);
                buttonIcon = !button->icon().isNull();
            }
            box->buttons().constFirst()->click();
        });
        MessageBox(nullptr, QStringLiteral("Chronel は、既に起動されています"), MessageBoxStyle::OkOnly, QString());
        QCOMPARE(textFont, DrawnFont(likeADialog));
        QCOMPARE(buttonFont, DrawnFont(likeADialog));
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(!buttonIcon);
    }

    void questionAnswersInJapanese()
    {
        QStringList buttons;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().remove(QLatin1Char('&'));
            box->button(QMessageBox::No)->click();
        });
        MessageBox(nullptr, QStringLiteral("ログオフします。よろしいですか？"), MessageBoxStyle::YesNoQuestion, QString());
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("いいえ(N)"), QStringLiteral("はい(Y)")}));
    }

    // Two bars a pixel apart, as the alarm dialog's hour and minute stand,
    // each drawn with its edge, so that they do not run into one.
    void scrollBarsShowTheirEdges()
    {
        QWidget row;
        row.resize(150, 20);
        QScrollBar hour(Qt::Horizontal, &row);
        hour.setGeometry(0, 0, 73, 15);
        QScrollBar minute(Qt::Horizontal, &row);
        minute.setGeometry(74, 0, 73, 15);
        const QImage drawn = row.grab().toImage();
        const QColor edge = hour.palette().color(QPalette::Dark);
        for (const QPoint& point : {QPoint(72, 7), QPoint(74, 7), QPoint(30, 0), QPoint(30, 14)})
            QCOMPARE(drawn.pixelColor(point).rgb(), edge.rgb());
        QVERIFY(drawn.pixelColor(73, 7).rgb() != edge.rgb());
    }

    void colorDialogSpeaksJapanese()
    {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                texts = ShownTexts(*dialog);
                dialog->reject();
            }
        });
        ShowColor(nullptr, 0x000080);
        QVERIFY(!texts.isEmpty());
        QVERIFY2(texts.contains(QStringLiteral("キャンセル")), qPrintable(texts.join(QLatin1Char('|'))));
        // Nothing English is left beyond the "HTML:" of a colour's hex form
        // and the "OK" that Japanese writes the same way.
        static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
        for (const QString& text : texts)
            QVERIFY2(!english.match(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("HTML"))).hasMatch(),
                     qPrintable(text));
    }
};

QTEST_MAIN(tst_InterfaceLook)
#include "tst_InterfaceLook.moc"
