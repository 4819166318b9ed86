#include "platform/StandardDialogs.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QtEndian>

namespace {

// The title of a message box whose caller gives none.
const QString ApplicationTitle = QStringLiteral("Chronel");

// 0x00BBGGRR (red in the low byte) and QRgb (0xAARRGGBB) hold the same three
// bytes in opposite orders: swapping them converts either way.
quint32 SwapRedAndBlue(quint32 color)
{
    return qbswap(color & 0xFFFFFF) >> 8;
}

// A message box whose only button is OK still tells Esc and its title bar
// apart from OK: QMessageBox would report both as a press of OK.
class OkMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel))
            reject();
        else
            QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }
};

} // namespace

quint32 ShowColor(QWidget* parent, quint32 color)
{
    QColorDialog dialog(QColor::fromRgb(SwapRedAndBlue(color)), parent);
    dialog.setWindowTitle(QStringLiteral("色の設定"));
    if (dialog.exec() != QDialog::Accepted)
        return color;
    return SwapRedAndBlue(dialog.selectedColor().rgb());
}

MessageBoxResult MessageBox(QWidget* parent, const QString& text, MessageBoxStyle style, const QString& title)
{
    const QString shownTitle = title.isEmpty() ? ApplicationTitle : title;
    if (style == MessageBoxStyle::YesNoQuestion) {
        QMessageBox box(QMessageBox::Question, shownTitle, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        // What is asked cannot be undone: Enter, Esc and the title bar say no.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? MessageBoxResult::Yes : MessageBoxResult::No;
    }
    OkMessageBox box(style == MessageBoxStyle::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, shownTitle,
                     text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.exec();
    return box.clickedButton() == ok ? MessageBoxResult::Ok : MessageBoxResult::Closed;
}

void ShowNotice(QWidget* parent, const QString& text)
{
    auto* box = new OkMessageBox(QMessageBox::Warning, ApplicationTitle, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
